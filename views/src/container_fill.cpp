// Filling a page view from a Page element of a loaded key ring.
#include <algorithm>

#include "document/column_style.h"
#include "storage/fields.h"
#include "document/record_icon.h"
#include "storage/schema.h"
#include "runtime/strings.h"
#include "views/container_view.h"

namespace tn {
namespace {

// CM_ALLOCRECORD counts records in 16 bits.
constexpr std::int32_t kMaxChunk = 0xFFFF;

const TDOMElement* ChildElement(const TDOMNode* parent, const char* name) {
  if (!parent) return nullptr;
  const TDOMNode* node = parent->FindChildNamed(name);
  return node && node->NodeType() == ELEMENT_NODE ? static_cast<const TDOMElement*>(node) : nullptr;
}

// A text for a record field: the attribute, or the placeholder when it is empty. The
// value is read in place: a copy of it freed unwiped would leave a password behind.
PSZ TextOr(std::string_view value, const std::string& placeholder) {
  return TextFromString(nullptr, value.empty() ? std::string_view(placeholder) : value);
}

struct RecordDefaults {
  HPOINTER icon;
  std::string today;
};

void FillRecord(KeyRecord& record, const TDOMElement& item, const RecordDefaults& defaults) {
  record.PasswordMask = PasswordMaskText;
  record.core.pszIcon = TextOr(item.AttributeView(FieldAttributeName(FieldDescription)), BlankFieldText);
  record.core.hptrIcon = defaults.icon;
  record.IconPath = TextFromString(nullptr, item.AttributeView(FieldAttributeName(FieldIcon)));
  HPOINTER icon = 0;
  if (record.IconPath && LoadRecordIcon(record.IconPath, icon)) {
    record.core.hptrIcon = icon;
  } else {
    ReleaseText(record.IconPath);
    record.IconPath = nullptr;
  }
  for (std::int32_t f = FieldUser; f <= FieldMemo; ++f)
    FieldText(record, f) = TextOr(item.AttributeView(FieldAttributeName(f)), BlankFieldText);
  record.LastUpdate = TextOr(item.AttributeView(FieldAttributeName(FieldLastUpdate)), defaults.today);
  record.ExpiryDate = TextOr(item.AttributeView(FieldAttributeName(FieldExpiryDate)), defaults.today);
  record.ExpireCheck = UpperCase(item.AttributeView(schema::AttrExpireCheck)) == schema::ValueFalse ? 0 : 1;
}

}  // namespace

KeyRecord* ContainerClass::FillContainer(const TDOMElement* pageElement, std::int32_t count) {
  Populated = true;
  if (!pageElement) return nullptr;
  if (const TDOMElement* style = ChildElement(pageElement, schema::Style)) {
    Application = style->GetAttribute(schema::AttrApplication);
    Columns = ReadColumnStyle(ChildElement(style, schema::ColumnStyle), Columns);
  }
  const RecordDefaults defaults{DefaultIcon(), TodayText()};
  KeyRecord* first = nullptr;
  const TDOMNode* node = pageElement->FindChildNamed(schema::Item);
  std::int32_t left = std::max<std::int32_t>(count, 0);
  while (node && left > 0) {
    // One allocation per chunk; the records of a chunk are inserted in one go.
    const std::int32_t chunk = std::min(left, kMaxChunk);
    auto* chain = static_cast<PRECORDCORE>(
        WinSendMsg(CnrWindow, CM_ALLOCRECORD, MPFROMLONG(KeyRecordExtraBytes), MPFROMSHORT(chunk)));
    if (!chain) break;
    left -= chunk;
    PRECORDCORE next = chain;
    PRECORDCORE last = nullptr;
    ULONG used = 0;
    for (; node && next; node = node->NextSibling()) {
      // Only Item elements are records; anything else between them (a comment, text) is
      // passed over.
      if (node->NodeType() != ELEMENT_NODE || node->NodeName() != schema::Item) continue;
      FillRecord(*KeyRecord::From(next), *static_cast<const TDOMElement*>(node), defaults);
      last = next;
      next = next->preccNextRecord;
      ++used;
    }
    if (used > 0) {
      RECORDINSERT insert{sizeof insert, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP,
                          used};
      WinSendMsg(CnrWindow, CM_INSERTRECORD, MPFROMP(chain), MPFROMP(&insert));
      if (!first) first = KeyRecord::From(chain);
    }
    // Records the chunk did not need go back.
    std::vector<PRECORDCORE> unused;
    for (PRECORDCORE r = next; r && unused.size() < static_cast<std::size_t>(chunk) - used;
         r = r->preccNextRecord)
      unused.push_back(r);
    if (last) last->preccNextRecord = nullptr;
    if (!unused.empty())
      WinSendMsg(CnrWindow, CM_FREERECORD, MPFROMP(unused.data()), MPFROMSHORT(unused.size()));
  }
  return first;
}

}  // namespace tn
