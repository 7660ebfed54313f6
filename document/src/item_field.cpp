#include <cstring>
#include <string_view>

#include "storage/fields.h"
#include "document/key_record.h"
#include "document/xml_doc.h"

namespace tn {

void TnXMLDocClass::SetItemField(const KeyRecord& record, std::int32_t field, TDOMElement* item) const {
  if (!item || !IsFieldNumber(field)) return;
  PCSZ text = FieldText(record, field);
  std::size_t length = text ? std::strlen(text) : 0;
  // Every byte below "!" at the end goes: spaces, tabs, line ends.
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) < '!') --length;
  if (length == 0) return;
  item->SetAttribute(FieldAttributeName(field), std::string_view(text, length));
}

}  // namespace tn
