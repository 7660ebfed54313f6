/*
 * Holds the open key ring's tree, name and encryption state between loading and saving.
 * PrepareSave and AssignFileName create an empty tree when there is none, so that a save has a
 * root element to write.
 */
#include "document/xml_doc.h"

#include <sodium.h>

#include "storage/fields.h"
#include "storage/schema.h"
#include "runtime/system.h"

namespace tn {

TnXMLDocClass::TnXMLDocClass() : fieldCount_(RecordFieldCount) {}

TnXMLDocClass::~TnXMLDocClass() = default;

void TnXMLDocClass::ChangePassphrase(std::string_view passphrase) {
  keys_.SetPassphrase(passphrase);
  // Nothing is written here; the next encrypted save uses the strong format, whatever was loaded.
  EncryptedFormat = KeyRingFormat::Strong;
}

bool TnXMLDocClass::IsPassphrase(std::string_view passphrase) const {
  const std::string_view held = keys_.Passphrase();
  // sodium_memcmp needs equal lengths, so the sizes are compared first. A held empty passphrase
  // matches an empty one; a forgotten one matches nothing.
  return keys_.HasPassphrase() && held.size() == passphrase.size() &&
         (held.empty() || sodium_memcmp(held.data(), passphrase.data(), held.size()) == 0);
}

void TnXMLDocClass::NewTree() {
  auto tree = std::make_unique<TXMLDocument>();
  tree->AppendChild(tree->CreateElement(schema::TresnikData));
  Tree = std::move(tree);
}

void TnXMLDocClass::FreeTree() { Tree.reset(); }

bool TnXMLDocClass::PrepareSave() {
  if (FileName.empty() || ReadOnly) return false;
  if (!Tree) NewTree();
  return true;
}

void TnXMLDocClass::AssignFileName(const std::string& fileName) {
  if (!Tree) NewTree();
  FileName = fileName;
}

}  // namespace tn
