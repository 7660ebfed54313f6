#include <unistd.h>

#include <climits>

#include "document/file_messages.h"
#include "storage/keyring_files.h"
#include "document/xml_doc.h"
#include "error_box.h"
#include "storage/replacement_file.h"
#include "runtime/error.h"
#include "storage/keyring_write.h"

namespace tn {
namespace {

std::string CurrentDirectory() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) ? std::string(path) : std::string(".");
}

// Writes the whole tree into a temporary file beside the target and flushes it; the
// caller decides when it replaces the target.
std::unique_ptr<TSaveFile> WriteReplacement(TnXMLDocClass& doc, const std::string& target) {
  // While the passphrase is forgotten (a locked program) nothing is written: the text
  // would be encrypted under an empty one.
  if (doc.Encrypted && !doc.Keys().HasPassphrase())
    throw Exception(
        "The passphrase is not held now (the program is locked), so the key ring cannot be encrypted.");
  auto file = std::make_unique<TSaveFile>(target);
  const KeyRingFormat format = !doc.Encrypted                                ? KeyRingFormat::Plain
                               : doc.EncryptedFormat == KeyRingFormat::Strong ? KeyRingFormat::Strong
                                                                              : KeyRingFormat::Legacy;
  WriteKeyRingText(*file, *doc.Tree, format, format == KeyRingFormat::Legacy ? doc.Keys().Passphrase() : "",
                   &doc.Keys());
  file->Finish();
  return file;
}

// "NOW-WORK" in the current directory, written like the key ring itself (encrypted in an
// encrypted run). When even that fails, failure says why, for the user to be told that
// nothing was written.
bool WriteFallbackFile(TnXMLDocClass& doc, std::string& failure) {
  try {
    if (WriteReplacement(doc, FallbackFileName)->Commit()) return true;
    throw CreateError(FallbackFileName);
  } catch (const Exception& error) {
    failure = "The key ring could not be saved, not even as " + std::string(FallbackFileName) + " in\n" +
              CurrentDirectory() + "\n\n" + error.Message() + "\n\nNothing was written; the key ring is still open.";
    return false;
  }
}

std::string ChangedElsewhereText(const std::string& target) {
  return "The key ring file was changed by another program (or another tnpad) since it was opened "
         "or last saved here:\n" +
         target + "\n\nYour version has been saved. The other version is kept as the newest backup:\n" +
         BackupFileName(target, 1);
}

}  // namespace

bool TnXMLDocClass::Save(bool rotateBackups) {
  lastSaveWroteNothing_ = true;
  if (!Tree || ReadOnly) return false;
  std::string fallbackFailure;
  if (FileName.empty()) {
    lastSaveWroteNothing_ = !WriteFallbackFile(*this, fallbackFailure);
    if (lastSaveWroteNothing_) ShowErrorBox(fallbackFailure);
    return !lastSaveWroteNothing_;
  }
  const std::string target = ResolveTargetName(FileName);
  try {
    const std::unique_ptr<TSaveFile> file = WriteReplacement(*this, target);
    // Compared as late as possible; a save under another name compares nothing.
    const auto known = knownFiles_.find(FileName);
    const std::optional<FileIdentity> onDisk =
        known != knownFiles_.end() ? FileIdentityOf(target) : std::nullopt;
    TBackupHold previous(target);
    const bool otherVersion = onDisk && *onDisk != known->second && previous.Holds();
    const std::optional<FileIdentity> written = file->Identity();
    if (file->Commit()) {
      const bool firstOfRun = rotatedFiles_.insert(target).second;
      if (rotateBackups || otherVersion || firstOfRun) previous.Rotate();
      if (written)
        knownFiles_[FileName] = *written;
      else
        knownFiles_.erase(FileName);
      lastSaveWroteNothing_ = false;
      if (otherVersion) ShowErrorBox(ChangedElsewhereText(target));
      return true;
    }
  } catch (const Exception&) {
  }
  // Written before anything is said: a message box nobody answers (a stop at the session's
  // end, a user away) must not hold the work back until the program is killed.
  lastSaveWroteNothing_ = !WriteFallbackFile(*this, fallbackFailure);
  ShowErrorMessage(MsgCannotCreateKeyRing);
  if (lastSaveWroteNothing_) ShowErrorBox(fallbackFailure);
  return false;
}

}  // namespace tn
