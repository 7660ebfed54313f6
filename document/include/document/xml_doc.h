#pragma once
// The key ring document: the file name, the storage settings and, while a load or a save
// is in progress, the document tree.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "document/file_identity.h"
#include "xml/dom.h"

namespace tn {

struct KeyRecord;

class TnXMLDocClass {
 public:
  TnXMLDocClass();
  // Releases the tree and wipes the passphrase.
  ~TnXMLDocClass();
  TnXMLDocClass(const TnXMLDocClass&) = delete;
  TnXMLDocClass& operator=(const TnXMLDocClass&) = delete;

  bool Encrypted = false;              // the file is an encrypted container, not plain XML
  std::string FilePassphrase;          // used only when Encrypted is set
  std::string FileName;                // empty: no file
  std::unique_ptr<TXMLDocument> Tree;  // only while a load or a save is in progress

  // Reads the key ring file, a container or plain XML by Encrypted alone. On success Tree
  // holds it and FileName is the name; on failure the user has been told why (in an error
  // message box) and FileName and Tree are as they were.
  bool Load(const std::string& fileName);
  // Writes Tree to FileName, a container or plain XML by Encrypted alone, keeping the
  // earlier versions as backups; the old file stays whole until the new one is on the
  // disk. Without a file name, or when the file cannot be written (the user is then told),
  // the tree goes to "NOW-WORK" in the current directory. True only when the tree reached
  // FileName, or "NOW-WORK" when there is no file name. When the file is no longer the
  // version this document last loaded or saved there, it is saved all the same, the
  // other version becomes the first backup, and the user is told so. An automatic save
  // (rotateBackups false) moves the backups on only at the run's first save of the file
  // and for another program's version, so that they keep versions worth having.
  bool Save(bool rotateBackups = true);

  // Tree becomes a new document with an empty TresnikData root (a previous one goes).
  void NewTree();
  void FreeTree();
  // False, and nothing else, without a file name; otherwise makes sure there is a tree.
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
  // Each file this document loaded or saved, by name, as it was then; more than one, as
  // an import loads another file and then takes the key ring's name back.
  std::map<std::string, FileIdentity> knownFiles_;
  // The files whose backups this run has moved on.
  std::set<std::string> rotatedFiles_;
};

}  // namespace tn
