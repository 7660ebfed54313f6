/*
 * Opens or creates a key ring, keeps its tree and the secret needed to write it, and saves it
 * back. The constructor finds the format from the stream and fills secret_ to match; Create starts
 * from an empty tree instead. Save hands both to WriteKeyRingFile, and ChangePassphrase only
 * alters the secret, so a Save must follow it. Failures leave as ECliError with the file's name in
 * front.
 */
#include "keyring_session.h"

#include <sys/stat.h>

#include <cstdlib>

#include "cli_args.h"
#include "runtime/strings.h"
#include "runtime/system.h"
#include "storage/encrypted_keyring.h"
#include "storage/passphrase.h"
#include "storage/schema.h"
#include "xml/xml_read.h"

namespace tn {
namespace {

ECliError FileError(const std::string& fileName, const std::string& what) {
  return ECliError(fileName + ": " + what);
}

}  // namespace

// The path is checked before the lock is taken, so a missing file or a directory is refused
// without one.
KeyRingSession::KeyRingSession(const std::string& fileName, SessionMode mode) : fileName_(fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) throw FileError(fileName, "no such file");
  if (!S_ISREG(info.st_mode)) throw FileError(fileName, "not a regular file");
  // Locked before the first read, so that what is read is still what the file holds when Save
  // replaces it.
  if (mode == SessionMode::Write) TakeLock();
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, FileMode::OpenRead);
  } catch (const EStreamError&) {
    throw FileError(fileName, "cannot be opened for reading");
  }
  secret_.format = FormatOfStream(*file);
  try {
    switch (secret_.format) {
      case KeyRingFormat::Plain: tree_ = ReadXmlStream(*file, fileName); break;
      case KeyRingFormat::Legacy: {
        secret_.legacyPassphrase = ReadPassphrase();
        tree_ = LoadEncrypted(std::move(file), secret_.legacyPassphrase);
        // LoadEncrypted answers a passphrase that does not fit with no tree rather than an
        // exception.
        if (!tree_) throw FileError(fileName, "wrong passphrase, or not a tnpad key ring");
        break;
      }
      case KeyRingFormat::Strong: {
        strongParams_ = ReadStrongHeader(*file).params;
        // Reading the header moved the stream on, and LoadStrong is given the file from its start.
        file->SetPosition(0);
        keys_ = std::make_unique<TKeyCache>();
        const TSecretText passphrase(ReadPassphrase());
        keys_->SetPassphrase(passphrase.Text());
        // A bare pointer: keys_ owns the cache and must stay in place as long as secret_ is used
        // for saving.
        secret_.keys = keys_.get();
        tree_ = LoadStrong(std::move(file), *keys_);
        break;
      }
    }
  } catch (const ECliError&) {
    // These already name the file; the handler for Exception below would put the name in front a
    // second time.
    throw;
  } catch (const EReadError&) {
    // The reader's own text ("Stream read error") would not tell what is wrong.
    throw FileError(fileName, "ends too soon for a tnpad key ring (empty, cut short, or no key ring)");
  } catch (const Exception& error) {
    throw FileError(fileName, error.Message());
  }
  // A well-formed XML file of another kind gets this far, so the root's name decides.
  const TDOMElement* root = tree_ ? tree_->DocumentElement() : nullptr;
  if (!root || root->NodeName() != schema::TresnikData) throw FileError(fileName, "not a tnpad key ring");
}

// Writes nothing itself: the file comes with the first Save. The lock is taken before the
// passphrase is asked for, so a held key ring is refused without a prompt.
std::unique_ptr<KeyRingSession> KeyRingSession::Create(const std::string& fileName) {
  std::unique_ptr<KeyRingSession> session(new KeyRingSession());
  session->fileName_ = fileName;
  session->TakeLock();
  session->tree_ = std::make_unique<TXMLDocument>();
  session->tree_->AppendChild(session->tree_->CreateElement(schema::TresnikData));
  const std::string name = ExtractFileName(fileName);
  // The name needs something before the ending: "a.crp" is encrypted, a file called just ".crp" is
  // plain.
  if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".crp")) {
    const TSecretText passphrase(ReadFirstPassphrase(fileName));
    session->ChangePassphrase(passphrase.Text());
  }
  return session;
}

KeyRingSession::~KeyRingSession() { WipeBeforeRelease(secret_.legacyPassphrase); }

void KeyRingSession::TakeLock() {
  lock_ = KeyRingLock::Acquire(fileName_);
  // Other states of the lock let the session go on.
  if (lock_.GetState() == KeyRingLock::State::HeldElsewhere)
    throw FileError(fileName_, "the key ring is open in another program (process " +
                                   std::to_string(lock_.HolderPid()) + " on " + lock_.HolderHost() +
                                   "); close it there first");
}

void KeyRingSession::Save() {
  try {
    WriteKeyRingFile(fileName_, *tree_, secret_);
  } catch (const Exception& error) {
    throw FileError(fileName_, "cannot be written (" + error.Message() + "); the file is as it was");
  }
}

// Turns a plain or legacy session into a strong one, or gives a strong one new keys in the same
// cache. The old passphrase is wiped, as the strong format writes with the keys alone.
// strongParams_ keeps what was read from the file.
void KeyRingSession::ChangePassphrase(const std::string& passphrase) {
  if (!keys_) keys_ = std::make_unique<TKeyCache>();
  keys_->SetPassphrase(passphrase);
  WipeBeforeRelease(secret_.legacyPassphrase);
  secret_.legacyPassphrase.clear();
  secret_.format = KeyRingFormat::Strong;
  secret_.keys = keys_.get();
}

std::string ReadFirstPassphrase(const std::string& fileName) {
  // Only the presence of the variable is tested here; ReadPassphrase does the reading.
  if (!std::getenv("TNPAD_PASSPHRASE")) return ReadNewPassphrase(fileName);
  TSecretText passphrase(ReadPassphrase());
  if (passphrase.Text().empty()) throw FileError(fileName, "the new passphrase is empty");
  return passphrase.Text();
}

std::string ReadNewPassphrase(const std::string& fileName) {
  TSecretText first(ReadSecretLine("New passphrase: "));
  if (first.Text().empty()) throw FileError(fileName, "the new passphrase is empty");
  // Piped input is read once, since a repeated line guards against slips in typing that cannot be
  // seen.
  if (InputIsTerminal()) {
    const TSecretText again(ReadSecretLine("Repeat the new passphrase: "));
    if (again.Text() != first.Text()) throw FileError(fileName, "the two new passphrases differ");
  }
  return first.Text();
}

}  // namespace tn
