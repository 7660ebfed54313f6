/*
 * Turns a key ring document into XML in memory and seals that into an encrypted container, or
 * opens a container and parses the text it held. One pair of functions works from a passphrase,
 * the other from a key cache that supplies the derived key. The clear text stays in a memory
 * stream on both ways.
 */
#include "storage/encrypted_keyring.h"

#include <cstring>

#include "runtime/error.h"
#include "runtime/system.h"
#include "storage/encrypted_container.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn {

void SaveEncrypted(std::unique_ptr<TStream> target, std::string_view passphrase,
                   const TXMLDocument& document) {
  TMemoryStream plain;  // wiped when released
  WriteXmlStream(document, plain);
  // Writing left the position behind the text; the container gets the stream at its start.
  plain.SetPosition(0);
  WriteContainer(StorageCipher(), passphrase, std::move(target), plain);
}

std::unique_ptr<TXMLDocument> LoadEncrypted(std::unique_ptr<TStream> source, std::string_view passphrase) {
  TMemoryStream plain;  // wiped when released
  ReadContainerText(std::move(source), passphrase, plain);
  char head[5];
  plain.ReadBuffer(head, sizeof head);
  const bool isXml = std::memcmp(head, "<?xml", sizeof head) == 0;
  SecureWipe(head, sizeof head);
  // Null tells the caller that the text was read but does not begin as XML.
  if (!isXml) return nullptr;
  plain.SetPosition(0);
  return ReadXmlStream(plain, "<Stream>");
}

void SaveStrong(std::unique_ptr<TStream> target, TKeyCache& keys, const TXMLDocument& document) {
  TMemoryStream plain;  // wiped when released
  WriteXmlStream(document, plain);
  WriteStrongContainer(keys, *target, plain.Bytes().data(), plain.Bytes().size());
}

std::unique_ptr<TXMLDocument> LoadStrong(std::unique_ptr<TStream> source, TKeyCache& keys) {
  TMemoryStream plain;  // wiped when released
  ReadStrongContainer(*source, keys, plain);
  source.reset();
  // An empty text is no key ring: refused like the older format's too short text.
  if (plain.Size() == 0) throw EReadError();
  return ReadXmlStream(plain, "<Stream>");
}

}  // namespace tn
