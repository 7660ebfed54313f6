#pragma once
// A key ring document stored in the encrypted container, in either format.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "storage/key_cache.h"
#include "xml/dom.h"

namespace tn {

// Writes the document's XML text into a container on target (taken over and released).
void SaveEncrypted(std::unique_ptr<TStream> target, std::string_view passphrase,
                   const TXMLDocument& document);

// Reads a container from source (taken over and released). Null when the decrypted
// text does not begin with "<?xml", which is how a wrong passphrase shows; a text of
// fewer than five bytes raises EReadError, a damaged one the XML reader's error.
std::unique_ptr<TXMLDocument> LoadEncrypted(std::unique_ptr<TStream> source, std::string_view passphrase);

// The same in the strong format (storage/strong_format.h) under the key of keys: the
// XML text exactly as the writer produces it.
void SaveStrong(std::unique_ptr<TStream> target, TKeyCache& keys, const TXMLDocument& document);

// Reads a strong file from source (taken over and released); never null. A refused file
// raises EStrongFormatError and nothing of its text reaches the XML reader; an empty text
// raises EReadError, a text that does not parse the XML reader's error.
std::unique_ptr<TXMLDocument> LoadStrong(std::unique_ptr<TStream> source, TKeyCache& keys);

}  // namespace tn
