/*
 * Opens a key ring, picks the reader by the run's mode and the format found, and checks the root
 * element. Only a document that passes every check replaces Tree and FileName, so a refused file
 * leaves them as they were. Each refusal handled here shows a message and returns false. What Load
 * records about the file's identity and format decides how Save later compares and writes it.
 */
#include <cstring>

#include "document/file_messages.h"
#include "storage/schema.h"
#include "document/xml_doc.h"
#include "error_box.h"
#include "runtime/replacement_file.h"
#include "storage/replacement_file.h"
#include "runtime/error.h"
#include "runtime/system.h"
#include "storage/encrypted_keyring.h"
#include "xml/xml_read.h"

namespace tn {
namespace {

constexpr char kXmlHead[] = "<?xml";
// Without the terminating zero, which the file does not hold: 6 - 1 = 5 bytes.
constexpr std::size_t kXmlHeadSize = sizeof kXmlHead - 1;

// No document unless the file begins with "<?xml" exactly; a file shorter than that
// raises the stream read error.
std::unique_ptr<TXMLDocument> ReadPlainKeyRing(TStream& file) {
  char head[kXmlHeadSize];
  file.SetPosition(0);
  file.ReadBuffer(head, sizeof head);
  // The comparison is exact, so a byte order mark or a space before "<?xml" also gives no
  // document.
  if (std::memcmp(head, kXmlHead, sizeof head) != 0) return nullptr;
  // The five bytes are already consumed; the parser has to see them again.
  file.SetPosition(0);
  return ReadXmlStream(file, "<Stream>");
}

std::string ReadErrorText(const std::string& fileName, const Exception& error) {
  return "The key ring file could not be read:\n" + fileName + "\n\n" + error.Message();
}

// Without a document the reader cannot say which; the file's first bytes and the run's
// mode tell what is most likely.
std::string NoKeyRingText(const std::string& fileName, bool encryptedRun, bool plainXmlFile) {
  // Tested before the general encrypted case, which would blame the passphrase for a file that was
  // never encrypted.
  if (encryptedRun && plainXmlFile)
    return "This file is a plain XML file, not an encrypted key ring:\n" + fileName +
           "\n\nThis run works encrypted; open the file in a run without a passphrase.";
  if (encryptedRun)
    return "The key ring could not be decrypted: the passphrase is probably wrong.\n" + fileName +
           "\n\nIf the passphrase is right, the file is not an encrypted key ring.";
  return "This file is not a key ring: it does not begin with \"<?xml\".\n" + fileName +
         "\n\nIf it is an encrypted key ring, open it in an encrypted run.";
}

std::string WrongRootText(const std::string& fileName, const TDOMElement* root) {
  return "This file is not a key ring: it is an XML document whose root element is " +
         (root ? "\"" + root->NodeName() + "\"" : std::string("missing")) + ", not \"" + schema::TresnikData +
         "\".\n" + fileName;
}

// Said once a run for each such file: it keeps its format until the user chooses otherwise.
std::string WeakFormatText(const std::string& fileName) {
  return "This key ring uses the older, weaker encryption:\n" + fileName +
         "\n\nAnyone with a copy of the file can try passphrases quickly, and changes to the file go "
         "unnoticed. It is still saved that way. To move it to the strong format, choose \"File\" / "
         "\"Change Passphrase...\" (the new passphrase may be the same as the old one).";
}

}  // namespace

bool TnXMLDocClass::Load(const std::string& fileName) {
  // A save killed half-way left its hidden files beside the key ring.
  RemoveStaleHiddenFiles(ResolveTargetName(fileName));
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, FileMode::OpenRead);
  } catch (const EFOpenError&) {
    ShowErrorMessage(MsgCannotOpenKeyRing);
    return false;
  }
  // Taken from the open handle, so it describes the file being read even if its name is given to
  // another one meanwhile. It has to come before the stream is moved away below.
  const std::optional<FileIdentity> identity = FileIdentityOf(file->Handle());
  std::unique_ptr<TXMLDocument> document;
  bool plainXmlFile = false;
  KeyRingFormat format = KeyRingFormat::Plain;
  try {
    if (Encrypted) {
      format = FormatOfStream(*file);
      // A plain file still goes to LoadEncrypted; the flag only chooses the message when no
      // document comes back.
      plainXmlFile = format == KeyRingFormat::Plain;
      if (format == KeyRingFormat::Strong)
        document = LoadStrong(std::move(file), keys_);
      else
        document = LoadEncrypted(std::move(file), keys_.Passphrase());
    } else {
      document = ReadPlainKeyRing(*file);
      file.reset();
    }
  } catch (const Exception& error) {
    ShowErrorBox(ReadErrorText(fileName, error));
    return false;
  }
  if (!document) {
    ShowErrorBox(NoKeyRingText(fileName, Encrypted, plainXmlFile));
    return false;
  }
  const TDOMElement* root = document->DocumentElement();
  // Well-formed XML is not enough: any other root element is refused while the old Tree is still
  // in place.
  if (!root || root->NodeName() != schema::TresnikData) {
    ShowErrorBox(WrongRootText(fileName, root));
    return false;
  }
  Tree = std::move(document);
  FileName = fileName;
  // Save looks this up by FileName and compares it with the file on disk to notice a change made
  // elsewhere, so the key is the name as given, not the resolved one.
  if (identity) knownFiles_[fileName] = *identity;
  if (Encrypted) {
    EncryptedFormat = format == KeyRingFormat::Strong ? format : KeyRingFormat::Legacy;
    // insert gives true only the first time, so the notice comes once a run for each file. The
    // expanded name is the key, and strong files never enter the set.
    if (EncryptedFormat == KeyRingFormat::Legacy && toldWeak_.insert(ExpandFileName(fileName)).second)
      ShowNoticeBox(WeakFormatText(fileName));
  }
  return true;
}

}  // namespace tn
