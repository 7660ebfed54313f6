#pragma once
// A key ring written to its file the way the program saves it: into a temporary file
// beside it, on the disk before it takes the file's place, the version before it kept as
// the first of the four backups. Without windows, for the console tools.
#include <string>
#include <string_view>

#include "storage/key_cache.h"
#include "storage/replacement_file.h"
#include "storage/strong_format.h"
#include "xml/dom.h"

namespace tn {

struct KeyRingSecret {
  KeyRingFormat format = KeyRingFormat::Plain;
  std::string legacyPassphrase;  // Legacy
  TKeyCache* keys = nullptr;     // Strong
};

// The tree's text into a save's temporary file, in the format given: plain, the older
// container under legacyPassphrase, or the strong format with keys. The program's saves
// and the console tools' share it.
void WriteKeyRingText(TSaveFile& file, const TXMLDocument& tree, KeyRingFormat format,
                      std::string_view legacyPassphrase, TKeyCache* keys);

// EFCreateError naming the file when it cannot be written; the file and its backups are
// then as they were. A symbolic link is followed, so the file it leads to is replaced.
void WriteKeyRingFile(const std::string& fileName, const TXMLDocument& tree, const KeyRingSecret& secret);

}  // namespace tn
