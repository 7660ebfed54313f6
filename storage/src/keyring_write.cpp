#include "storage/keyring_write.h"

#include "runtime/error.h"
#include "storage/encrypted_keyring.h"
#include "storage/keyring_files.h"
#include "storage/replacement_file.h"
#include "xml/xml_write.h"

namespace tn {

void WriteKeyRingFile(const std::string& fileName, const TXMLDocument& tree, const KeyRingSecret& secret) {
  const std::string target = ResolveTargetName(fileName);
  TSaveFile file(target);
  switch (secret.format) {
    case KeyRingFormat::Plain: WriteXmlStream(tree, file.Stream()); break;
    case KeyRingFormat::Legacy: SaveEncrypted(file.TakeView(), secret.legacyPassphrase, tree); break;
    case KeyRingFormat::Strong: SaveStrong(file.TakeView(), *secret.keys, tree); break;
  }
  file.Finish();
  TBackupHold previous(target);
  if (!file.Commit()) throw CreateError(fileName);
  previous.Rotate();
}

}  // namespace tn
