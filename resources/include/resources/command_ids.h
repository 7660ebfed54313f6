#pragma once
// The identifiers of commands (menu items, toolbar buttons, accelerators) and of the
// resources that carry them, named once for resources/, shell/, views/ and dialogs/.
// Header only: including it links nothing.
#include <cstdint>

#include "pm/types.h"

namespace tn::ids {

// Each feature keeps its identifiers in a block of its own, inside its range.

// The commands, menus and resources the program has had from the start. Stored settings
// and the tests know these numbers, so they never change.
// The main frame loads its menu, icon and keys by its own identifier.
inline constexpr std::uint16_t MainFrameResources = 255;
inline constexpr std::uint16_t MainMenu = 255;           // the main frame's menu bar (menu resource)
inline constexpr std::uint16_t FrameIcon = 255;          // the main frame's icon (pointer resource)
inline constexpr std::uint16_t DefaultRecordIcon = 240;  // a record without an icon file of its own
inline constexpr std::uint16_t EmptyMenuItem = 4;        // the menu bar's item without text
inline constexpr std::uint16_t FileMenu = 256;
inline constexpr std::uint16_t Load = 257;               // also a toolbar button
inline constexpr std::uint16_t Save = 258;               // also a toolbar button
inline constexpr std::uint16_t SaveAs = 259;             // also a toolbar button
inline constexpr std::uint16_t ConfigureRecord = 260;    // also a toolbar button
inline constexpr std::uint16_t ConfigurePage = 261;      // also a toolbar button
inline constexpr std::uint16_t ShowExpired = 262;        // also a toolbar button
inline constexpr std::uint16_t RunProgram = 263;         // also a toolbar button
inline constexpr std::uint16_t Exit = 264;               // also a toolbar button
inline constexpr std::uint16_t ShowHidePasswords = 265;  // the eye button
inline constexpr std::uint16_t Import = 266;
inline constexpr std::uint16_t Export = 267;
inline constexpr std::uint16_t ViewMenu = 270;
inline constexpr std::uint16_t IconView = 271;
inline constexpr std::uint16_t DetailView = 272;
inline constexpr std::uint16_t PageMenu = 280;
inline constexpr std::uint16_t NewPage = 281;
inline constexpr std::uint16_t DeletePage = 282;
inline constexpr std::uint16_t SortMenu = 283;  // in the Page menu and in the pop-up
inline constexpr std::uint16_t RecordMenu = 290;
inline constexpr std::uint16_t NewRecord = 291;
inline constexpr std::uint16_t DeleteRecord = 292;
inline constexpr std::uint16_t CopyToMenu = 293;  // in the Record menu and in the pop-up
inline constexpr std::uint16_t MoveToMenu = 294;  // in the Record menu and in the pop-up
// Page / Sort, by one column each.
inline constexpr std::uint16_t SortByIcon = 430;
inline constexpr std::uint16_t SortByDescription = 431;
inline constexpr std::uint16_t SortByUser = 432;
inline constexpr std::uint16_t SortByUrl = 433;
inline constexpr std::uint16_t SortBySerialNumber = 434;
inline constexpr std::uint16_t SortByLastUpdate = 435;
inline constexpr std::uint16_t CopyPassword = 436;  // Record / Copy Password
inline constexpr std::uint16_t CopyUser = 437;      // Record / Copy User
// The records' pop-up menu: the page window sends each item on as a command above.
inline constexpr std::uint16_t RecordPopupMenu = 400;
inline constexpr std::uint16_t PopupNewRecord = 401;
inline constexpr std::uint16_t PopupDeleteRecord = 402;
inline constexpr std::uint16_t PopupProperties = 403;
inline constexpr std::uint16_t PopupCopyPassword = 440;
inline constexpr std::uint16_t PopupCopyUser = 441;
inline constexpr std::uint16_t PopupSortByIcon = 442;
inline constexpr std::uint16_t PopupSortByDescription = 443;
inline constexpr std::uint16_t PopupSortByUser = 444;
inline constexpr std::uint16_t PopupSortByUrl = 445;
inline constexpr std::uint16_t PopupSortBySerialNumber = 446;
inline constexpr std::uint16_t PopupSortByLastUpdate = 447;
// The place holders of the CopyTo and MoveTo submenus until the pages bring their items.
inline constexpr std::uint16_t CopyToPlaceHolder = 2000;
inline constexpr std::uint16_t MoveToPlaceHolder = 2100;

// Strong format, passphrase change and locking: commands 500-519, dialogs 1400-1449.
inline constexpr std::uint16_t Lock = 500;              // File / Lock, Ctrl+L
inline constexpr std::uint16_t ChangePassphrase = 501;  // File / Change Passphrase...
inline constexpr std::uint16_t Encrypt = 502;           // File / Encrypt... (plain runs)
// Dialog "Change Passphrase" (also "Encrypt", without the current passphrase).
inline constexpr std::uint16_t PassphraseChangeDialog = 1400;
inline constexpr std::uint16_t CurrentPassphraseLabel = 1401;
inline constexpr std::uint16_t CurrentPassphraseField = 1402;
inline constexpr std::uint16_t NewPassphraseLabel = 1403;
inline constexpr std::uint16_t NewPassphraseField = 1404;
inline constexpr std::uint16_t RepeatPassphraseLabel = 1405;
inline constexpr std::uint16_t RepeatPassphraseField = 1406;
inline constexpr std::uint16_t PassphraseChangeProblem = 1407;  // why OK did not close it
// Locking: the panel that stands in for the pages while the key ring is locked.
inline constexpr std::uint16_t LockPanel = 1410;
inline constexpr std::uint16_t LockFileName = 1411;        // which key ring is locked
inline constexpr std::uint16_t LockPassphraseLabel = 1412;
inline constexpr std::uint16_t LockPassphraseField = 1413;
inline constexpr std::uint16_t UnlockButton = 1414;
inline constexpr std::uint16_t LockProblem = 1415;         // why the last try did not unlock

// Find, undo, open URL, page turning, view and run items: commands 520-559, dialogs 1450-1499.
inline constexpr std::uint16_t Find = 520;          // Edit / Find, Ctrl+F: the focus to the search field
inline constexpr std::uint16_t UndoDelete = 521;    // Edit / Undo Delete, Ctrl+Z
inline constexpr std::uint16_t OpenUrl = 522;       // Record / Open URL, Ctrl+U
inline constexpr std::uint16_t PreviousPage = 523;  // Page / Previous Page, Ctrl+PgUp
inline constexpr std::uint16_t NextPage = 524;      // Page / Next Page, Ctrl+PgDn
inline constexpr std::uint16_t EditMenu = 525;      // the "~Edit" submenu
inline constexpr std::uint16_t FindResults = 526;   // a result of the search list chosen (Enter, double click)
inline constexpr std::uint16_t SearchField = 1450;  // the search field beside the toolbar
inline constexpr std::uint16_t ResultList = 1451;   // the search's result list, in place of the notebook
inline constexpr std::uint16_t MainAccelTable = 255;  // the main frame's keys (its resource id)
inline constexpr std::uint16_t BrowseProgramButton = 1452;  // "Browse..." in Page Configuration
inline constexpr std::uint16_t BrowseIconButton = 1453;     // "Browse..." in Record Configuration

// Password generator and settings: commands 560-579, dialogs 1500-1549.
inline constexpr std::uint16_t Settings = 560;  // File / Settings...
// The Generator dialog and its controls.
inline constexpr std::uint16_t GeneratorDialog = 1500;
inline constexpr std::uint16_t GenLengthSpin = 1501;
inline constexpr std::uint16_t GenLowerCheck = 1502;
inline constexpr std::uint16_t GenUpperCheck = 1503;
inline constexpr std::uint16_t GenDigitsCheck = 1504;
inline constexpr std::uint16_t GenSymbolsCheck = 1505;
inline constexpr std::uint16_t GenAvoidCheck = 1506;
inline constexpr std::uint16_t GenPassphraseCheck = 1507;
inline constexpr std::uint16_t GenWordsSpin = 1508;
inline constexpr std::uint16_t GenResult = 1509;
inline constexpr std::uint16_t GenStrengthText = 1510;
inline constexpr std::uint16_t GenAgainButton = 1511;
// The Settings dialog and its controls.
inline constexpr std::uint16_t SettingsDialog = 1520;
inline constexpr std::uint16_t SetLockSpin = 1521;
inline constexpr std::uint16_t SetClipboardSpin = 1522;
inline constexpr std::uint16_t SetAutoSaveCheck = 1523;
inline constexpr std::uint16_t SetToolbarTextsCheck = 1524;
inline constexpr std::uint16_t SetMaskCheck = 1525;
inline constexpr std::uint16_t SetIconViewCheck = 1526;
inline constexpr std::uint16_t SetGeneratorButton = 1527;
inline constexpr std::uint16_t SetGeneratorText = 1528;
// Record Configuration's Generate button and the strength of its password.
inline constexpr std::uint16_t RecGenerateButton = 1540;
inline constexpr std::uint16_t RecStrengthBar = 1541;
inline constexpr std::uint16_t RecStrengthWord = 1542;

// Import and export in other formats: commands 580-589, dialogs 1600-1649.
inline constexpr std::uint16_t ImportFrom = 580;        // File / Import from (submenu)
inline constexpr std::uint16_t ImportCsv = 581;         // File / Import from / CSV...
inline constexpr std::uint16_t ImportKeePassXml = 582;  // File / Import from / KeePass XML...
inline constexpr std::uint16_t ExportTo = 583;          // File / Export to (submenu)
inline constexpr std::uint16_t ExportCsv = 584;         // File / Export to / CSV...
inline constexpr std::uint16_t ExportKeePassXml = 585;  // File / Export to / KeePass XML...

// Start-up question and automatic saving: commands 590-599, dialogs 1550-1599.
// The passphrase asked a second time for a key ring that does not exist yet, and the line
// that says what the dialog wants or what was wrong with the last answer (dialog 1200).
inline constexpr std::uint16_t PassphraseAgainLabel = 1550;
inline constexpr std::uint16_t PassphraseAgainField = 1551;
inline constexpr std::uint16_t PassphraseMessage = 1552;

}  // namespace tn::ids

// The dialog templates, their controls and the images they show, as the program's
// resources register them and the dialogs find them.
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
