/*
 * Maps field numbers to the block's strings; the destructor uses the same mapping to wipe them.
 */
#include "dialogs/dialog_blocks.h"

#include "runtime/error.h"

#include "storage/fields.h"
#include "runtime/system.h"

namespace tn {

std::string& RecordDialogBlock::Text(std::int32_t field) {
  switch (field) {
    case FieldIcon: return IconPath;
    case FieldDescription: return Description;
    case FieldUser: return User;
    case FieldPassword: return Password;
    case FieldURL: return Url;
    case FieldSerialNumber: return SerialNumber;
    case FieldMemo: return Memo;
    case FieldLastUpdate: return LastUpdate;
    case FieldExpiryDate: return ExpiryDate;
  }
  throw Exception("RecordDialogBlock::Text: no field " + std::to_string(field));
}

const std::string& RecordDialogBlock::Text(std::int32_t field) const {
  // Dropping const is harmless here, since the other overload only picks a reference.
  return const_cast<RecordDialogBlock*>(this)->Text(field);
}

RecordDialogBlock::~RecordDialogBlock() {
  // Each number from FirstField to LastField needs a case in Text: an exception leaving a
  // destructor ends the program.
  for (std::int32_t f = FirstField; f <= LastField; ++f) SecureWipe(Text(f));
}

}  // namespace tn
