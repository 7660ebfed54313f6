#pragma once
// What the page and record dialogs read and write: the caller fills a block from the page
// or record, runs the dialog and applies the block when it ends with OK. Texts are whole
// byte strings: nothing is cut, and a text the user left alone comes back byte for byte.
#include <cstdint>
#include <string>

#include "document/record_fields.h"
#include "pm/types.h"

namespace tn {

struct PageDialogBlock {
  std::string PageName;     // tab text
  std::string PageInfo;     // status-line text
  std::string Application;  // full path of the page's program, or empty
  HPOINTER AppIcon = NULLHANDLE;
  ColumnLayout Columns = DefaultColumnLayout();  // slot p is Columns[p - 1]
};

struct RecordDialogBlock {
  HPOINTER IconHandle = NULLHANDLE;
  std::string IconPath;      // 1
  std::string Description;   // 2
  std::string User;          // 3
  std::string Password;      // 4
  std::string Url;           // 5
  std::string SerialNumber;  // 6
  std::string Memo;          // 7
  std::string LastUpdate;    // 8
  std::string ExpiryDate;    // 9
  bool HasExpiry = false;

  // The text of field 1 to 9 (FieldIcon ... FieldExpiryDate).
  std::string& Text(std::int32_t field);
  const std::string& Text(std::int32_t field) const;

  // The texts may hold a password: they are wiped when the block goes.
  RecordDialogBlock() = default;
  RecordDialogBlock(const RecordDialogBlock&) = default;
  RecordDialogBlock& operator=(const RecordDialogBlock&) = default;
  ~RecordDialogBlock();
};

}  // namespace tn
