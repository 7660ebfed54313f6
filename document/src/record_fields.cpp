/*
 * Record texts are zero-terminated arrays from new[], with null for no text. CopyText and
 * TextFromString build the new text, then wipe and free the previous one, so the caller must
 * replace its old pointer with the result. The default column layout and the date format are set
 * up here too.
 */
#include "document/record_fields.h"

#include <cstring>

#include "storage/fields.h"
#include "runtime/datetime.h"
#include "runtime/system.h"

namespace tn {
namespace {

ColumnLayout MakeDefaultLayout() {
  ColumnLayout layout{};
  for (std::int32_t p = FirstField; p <= LastField; ++p) layout[p - 1] = {p, 1};
  return layout;
}

char* NewText(const char* bytes, std::size_t length) {
  char* text = new char[length + 1];
  std::memcpy(text, bytes, length);
  text[length] = '\0';
  return text;
}

}  // namespace

const ColumnLayout& DefaultColumnLayout() {
  static const ColumnLayout layout = MakeDefaultLayout();
  return layout;
}

void SetupRecordFieldDefaults() {
  DefaultColumnLayout();
  SetShortDateFormat(RecordDateFormat);
}

bool IsBlank(const char* text) {
  // Null, empty and exactly one space are blank; two spaces are not.
  return text == nullptr || text[0] == '\0' || (text[0] == ' ' && text[1] == '\0');
}

void ReleaseText(char* text) {
  if (!text) return;
  SecureWipe(text, std::strlen(text));
  delete[] text;
}

char* CopyText(char* previous, const char* source) {
  // The copy is made before the release, so a source that is the previous text survives.
  char* copy = source ? NewText(source, std::strlen(source)) : nullptr;
  ReleaseText(previous);
  return copy;
}

char* TextFromString(char* previous, std::string_view s) {
  // An empty string becomes null here, while CopyText turns an empty source into an allocated
  // empty text.
  char* copy = s.empty() ? nullptr : NewText(s.data(), s.size());
  ReleaseText(previous);
  return copy;
}

std::string TodayText() { return DateToStr(Date()); }

}  // namespace tn
