/*
 * Wipes and frees a record's texts, leaving null pointers so that a repeated call is harmless.
 */
#include "document/key_record.h"

#include "document/record_fields.h"

namespace tn {

void ReleaseRecordTexts(KeyRecord& record) {
  for (std::int32_t f = FirstField; f <= LastField; ++f) {
    PSZ& text = FieldText(record, f);
    ReleaseText(text);
    text = nullptr;
  }
}

}  // namespace tn
