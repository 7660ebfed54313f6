#pragma once
// One record in memory: the container's record, whose icon text is the description and
// whose icon is the record's picture, followed by the record's own texts. Each text is the
// record's own zero-terminated copy (CopyText), or none; PasswordMask is the constant
// shown in place of the password.
#include <array>
#include <cstddef>

#include "storage/fields.h"
#include "pm/container.h"

namespace tn {

struct KeyRecord {
  RECORDCORE core;  // pszIcon: the description; hptrIcon: the icon
  PSZ IconPath;     // the .ICO file the icon came from; none for the default icon
  PSZ User;
  PSZ Password;
  PSZ Url;
  PSZ SerialNumber;
  PSZ Memo;
  PSZ LastUpdate;    // "yyyy/mm/dd"
  PSZ ExpiryDate;    // "yyyy/mm/dd"
  LONG ExpireCheck;  // 1: expires on ExpiryDate; 0: never
  PCSZ PasswordMask;

  static KeyRecord* From(PRECORDCORE record) { return reinterpret_cast<KeyRecord*>(record); }
  static const KeyRecord* From(const RECORDCORE* record) {
    return reinterpret_cast<const KeyRecord*>(record);
  }
  PRECORDCORE Core() { return &core; }
};

// What the container allocates beyond RECORDCORE for one KeyRecord (CM_ALLOCRECORD).
inline constexpr ULONG KeyRecordExtraBytes = sizeof(KeyRecord) - sizeof(RECORDCORE);

// "--------": shown instead of the password while a page masks passwords.
inline constexpr char PasswordMaskText[] = "--------";

// Where the detail view finds field f (1 to 9) in a record: the icon for 1, the icon text
// for 2, the texts for 3 to 9. Index 0 is unused.
inline constexpr std::array<ULONG, 10> KeyRecordColumnOffsets = {
    0,
    offsetof(KeyRecord, core) + offsetof(RECORDCORE, hptrIcon),
    offsetof(KeyRecord, core) + offsetof(RECORDCORE, pszIcon),
    offsetof(KeyRecord, User),
    offsetof(KeyRecord, Password),
    offsetof(KeyRecord, Url),
    offsetof(KeyRecord, SerialNumber),
    offsetof(KeyRecord, Memo),
    offsetof(KeyRecord, LastUpdate),
    offsetof(KeyRecord, ExpiryDate),
};
// Where the text of field f (1 to 9) lives: IconPath for 1, the icon text for 2, else as
// the columns.
inline constexpr std::array<ULONG, 10> KeyRecordTextOffsets = {
    0,
    offsetof(KeyRecord, IconPath),
    offsetof(KeyRecord, core) + offsetof(RECORDCORE, pszIcon),
    offsetof(KeyRecord, User),
    offsetof(KeyRecord, Password),
    offsetof(KeyRecord, Url),
    offsetof(KeyRecord, SerialNumber),
    offsetof(KeyRecord, Memo),
    offsetof(KeyRecord, LastUpdate),
    offsetof(KeyRecord, ExpiryDate),
};

// The text slot of field f (1 to 9) of a record.
inline PSZ& FieldText(KeyRecord& record, std::int32_t field) {
  return *reinterpret_cast<PSZ*>(reinterpret_cast<char*>(&record) + KeyRecordTextOffsets[field]);
}
inline PCSZ FieldText(const KeyRecord& record, std::int32_t field) {
  return *reinterpret_cast<const PSZ*>(reinterpret_cast<const char*>(&record) + KeyRecordTextOffsets[field]);
}

// Wipes and frees every text of the record and leaves its slots none; the icon and the
// mask are not the record's to free.
void ReleaseRecordTexts(KeyRecord& record);

}  // namespace tn
