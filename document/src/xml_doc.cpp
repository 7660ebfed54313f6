#include "document/xml_doc.h"

#include "document/fields.h"
#include "document/schema.h"
#include "runtime/system.h"

namespace tn {

TnXMLDocClass::TnXMLDocClass() : fieldCount_(RecordFieldCount) {}

TnXMLDocClass::~TnXMLDocClass() { SecureWipe(FilePassphrase); }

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
