/*
 * Writes a key ring in one of three formats and puts it in place of the previous file, which then
 * becomes a backup. The new text is complete before the target changes.
 */
#include "storage/keyring_write.h"

#include "runtime/error.h"
#include "storage/encrypted_keyring.h"
#include "storage/keyring_files.h"
#include "storage/replacement_file.h"
#include "xml/xml_write.h"

namespace tn {

void WriteKeyRingText(TSaveFile& file, const TXMLDocument& tree, KeyRingFormat format,
                      std::string_view legacyPassphrase, TKeyCache* keys) {
  switch (format) {
    case KeyRingFormat::Plain: WriteXmlStream(tree, file.Stream()); break;
    case KeyRingFormat::Legacy: SaveEncrypted(file.TakeView(), legacyPassphrase, tree); break;
    // Only this format uses keys, which must not be null here.
    case KeyRingFormat::Strong: SaveStrong(file.TakeView(), *keys, tree); break;
  }
}

void WriteKeyRingFile(const std::string& fileName, const TXMLDocument& tree, const KeyRingSecret& secret) {
  const std::string target = ResolveTargetName(fileName);
  TSaveFile file(target);
  WriteKeyRingText(file, tree, secret.format, secret.legacyPassphrase, secret.keys);
  file.Finish();
  // Taken before Commit, while the name still leads to the old version. If Commit fails, the
  // destructor removes the hold.
  TBackupHold previous(target);
  if (!file.Commit()) throw CreateError(fileName);
  previous.Rotate();
}

}  // namespace tn
