// Saving: the populated pages written into the document's tree.
#include <algorithm>
#include <string>

#include "storage/fields.h"
#include "storage/schema.h"
#include "views/page_manager.h"

namespace tn {

void TnPageManegerClass::BuildDocument() {
  // The manager's own FieldCount wins when positive, else the document's is used. The clamp keeps
  // the loop over the fields from going past LastField.
  const std::int32_t fields = std::clamp(FieldCount > 0 ? FieldCount : Document.FieldCount(), 0, LastField);
  for (const auto& page : Pages) {
    // A page that never received a record is not written.
    if (!page->Populated) continue;
    TDOMElement* pageElement = Document.AddPage(page->PageName, page->PageInfo);
    TDOMElement* style = Document.AddChildElement(pageElement, schema::Style);
    style->SetAttribute(schema::AttrApplication, page->Application);
    TDOMElement* columnStyle = Document.AddChildElement(style, schema::ColumnStyle);
    // The order written is the slot's position, counted from p, while the name is that of the
    // field shown there; the array index is one less than p.
    for (std::int32_t p = schema::FirstColumnOrder; p <= schema::LastColumnOrder; ++p) {
      const ColumnSlot& slot = page->Columns[p - 1];
      TDOMElement* column = Document.AddChildElement(columnStyle, schema::Column);
      column->SetAttribute(schema::AttrName, std::string(FieldAttributeName(slot.ColumnId)));
      column->SetAttribute(schema::AttrOrder, std::to_string(p));
      column->SetAttribute(schema::AttrDisp,
                           std::string(slot.Displayed ? schema::ValueTrue : schema::ValueFalse));
    }
    // The snapshot fixes the list of records for the loop and is dropped right after it, as its
    // pointers must not outlive the records.
    page->SnapshotRecords();
    for (std::size_t i = 0; i < page->RecordCount(); ++i) {
      const KeyRecord& record = *page->RecordAt(i);
      TDOMElement* item = Document.AddChildElement(pageElement, schema::Item);
      for (std::int32_t f = FirstField; f <= fields; ++f) Document.SetItemField(record, f, item);
      // Only a switched-off check is written: FillRecord reads anything but the false value, a
      // missing attribute included, as 1.
      if (record.ExpireCheck == 0)
        item->SetAttribute(schema::AttrExpireCheck, std::string(schema::ValueFalse));
    }
    page->FreeSnapshot();
  }
}

}  // namespace tn
