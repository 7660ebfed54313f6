#pragma once
// The key ring document: the file name, the storage settings and, while a load or a save
// is in progress, the document tree.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "storage/file_identity.h"
#include "storage/key_cache.h"
#include "storage/strong_format.h"
#include "xml/dom.h"

namespace tn {

struct KeyRecord;

class TnXMLDocClass {
 public:
  TnXMLDocClass();
  ~TnXMLDocClass();
  TnXMLDocClass(const TnXMLDocClass&) = delete;
  TnXMLDocClass& operator=(const TnXMLDocClass&) = delete;

  bool Encrypted = false;              // the file is an encrypted container, not plain XML
  std::string FileName;                // empty: no file
  // Another program holds the key ring file: nothing is written, not even "NOW-WORK".
  bool ReadOnly = false;
  std::unique_ptr<TXMLDocument> Tree;  // only while a load or a save is in progress
  // Which encrypted format a save writes (Strong or Legacy): that of the file last
  // loaded in an encrypted run, Strong for a new key ring and after a passphrase change.
  KeyRingFormat EncryptedFormat = KeyRingFormat::Strong;

  // The run's passphrase (and, for the strong format, its key), kept in locked memory:
  // the passphrase is copied there, and the caller wipes its own copy. For the key ring
  // that is open, ChangePassphrase is the way: it also moves the file to the strong format.
  void SetPassphrase(std::string_view passphrase) { keys_.SetPassphrase(passphrase); }
  // The new passphrase for every save from now on, in the strong format with a new salt.
  void ChangePassphrase(std::string_view passphrase);
  // Whether passphrase is the one the run holds (compared in constant time).
  bool IsPassphrase(std::string_view passphrase) const;
  // For a locked program: ForgetPassphrase wipes the passphrase and the key (deriving
  // the key first when the run has none yet, so that a passphrase can be checked);
  // TakeBackPassphrase brings them back and is true only for the same passphrase.
  void ForgetPassphrase() { keys_.Forget(); }
  bool TakeBackPassphrase(std::string_view passphrase) { return keys_.TakeBack(passphrase); }
  TKeyCache& Keys() { return keys_; }
  const TKeyCache& Keys() const { return keys_; }

  // Reads the key ring file, a container or plain XML by Encrypted alone; a container's
  // format is told by its first bytes, and a file in the older one is reported once. On
  // success Tree holds it and FileName is the name; on failure the user has been told why
  // (in an error message box) and FileName and Tree are as they were.
  bool Load(const std::string& fileName);
  // Writes Tree to FileName, a container (in EncryptedFormat) or plain XML by Encrypted alone, keeping the
  // earlier versions as backups; the old file stays whole until the new one is on the
  // disk. Without a file name, or when the file cannot be written (the user is then told),
  // the tree goes to "NOW-WORK" in the current directory. True only when the tree reached
  // FileName, or "NOW-WORK" when there is no file name. When the file is no longer the
  // version this document last loaded or saved there, it is saved all the same, the
  // other version becomes the first backup, and the user is told so.
  bool Save();
  // Whether the last Save wrote the tree nowhere, not even to "NOW-WORK": the key ring in
  // memory is then the only copy of what changed since the save before.
  bool LastSaveWroteNothing() const { return lastSaveWroteNothing_; }

  // Tree becomes a new document with an empty TresnikData root (a previous one goes).
  void NewTree();
  void FreeTree();
  // False, and nothing else, without a file name or when read-only; otherwise makes sure
  // there is a tree.
  bool PrepareSave();

  // The first Page of the document element, or none (also without a tree).
  TDOMElement* FirstPage() const;
  // For none: 1. Otherwise the nodes from the page's first Item to its last child.
  std::int32_t CountItems(const TDOMElement* page) const;
  // A Page with name and info (in that order) at the end of the TresnikData element;
  // makes the tree, or its root, when there is none.
  TDOMElement* AddPage(const std::string& pageName, const std::string& pageInfo);
  TDOMElement* AddChildElement(TDOMElement* parent, const std::string& elementName);
  // Sets the attribute of field f (1 to 9) on an Item to the record's text without its
  // trailing spaces and control bytes; nothing when that leaves no text.
  void SetItemField(const KeyRecord& record, std::int32_t field, TDOMElement* item) const;

  // Makes the tree when there is none, then sets the file name.
  void AssignFileName(const std::string& fileName);
  const std::string& GetFileName() const { return FileName; }
  std::int32_t FieldCount() const { return fieldCount_; }

 private:
  std::int32_t fieldCount_;
  TKeyCache keys_;  // wiped when the document goes
  // The files in the older format the user has been told about in this run.
  std::set<std::string> toldWeak_;
  // Each file this document loaded or saved, by name, as it was then; more than one, as
  // an import loads another file and then takes the key ring's name back.
  std::map<std::string, FileIdentity> knownFiles_;
  bool lastSaveWroteNothing_ = false;
};

}  // namespace tn
