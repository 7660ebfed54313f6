#pragma once
// The dialog templates, their controls and the images they show, as the program's
// resources register them.
#include "pm/types.h"

namespace tn {

inline constexpr ULONG PageDialogId = 1100;
inline constexpr ULONG PageNameField = 1101;
inline constexpr ULONG ProgramDropGroup = 1102;  // "Drop .exe file here"
inline constexpr ULONG ProgramBox = 1103;
inline constexpr ULONG ColumnList = 1104;
inline constexpr ULONG ColumnUpButton = 1105;  // also bitmap 1105
inline constexpr ULONG ColumnDisplayButton = 1106;
inline constexpr ULONG ColumnDownButton = 1107;
inline constexpr ULONG ColumnOrderGroup = 1108;
inline constexpr ULONG PageInfoField = 1110;

inline constexpr ULONG PasswordDialogId = 1200;
inline constexpr ULONG PassphraseLabel = 1201;
inline constexpr ULONG PassphraseField = 1202;
inline constexpr ULONG UseEncryptionButton = 1;  // DID_OK
inline constexpr ULONG DontEncryptButton = 2;    // DID_CANCEL

inline constexpr ULONG RecordDialogId = 1300;
inline constexpr ULONG DescriptionField = 1302;
inline constexpr ULONG UserField = 1304;
inline constexpr ULONG PasswordField = 1306;
inline constexpr ULONG SerialNumberField = 1308;
inline constexpr ULONG UrlField = 1310;
inline constexpr ULONG MemoField = 1312;
inline constexpr ULONG IconBox = 1314;
inline constexpr ULONG IconDropGroup = 1315;  // "Icon"
inline constexpr ULONG ExpiryGroup = 1320;
inline constexpr ULONG NoExpiryCheck = 1321;
inline constexpr ULONG DaySpin = 1322;
inline constexpr ULONG MonthSpin = 1323;
inline constexpr ULONG YearSpin = 1324;
inline constexpr ULONG TodayButton = 1325;
inline constexpr ULONG Plus30Button = 1326;
inline constexpr ULONG Minus30Button = 1327;

// Pointer 242: the icon of a program that shows none of its own.
inline constexpr ULONG DefaultProgramIconId = 242;

}  // namespace tn
