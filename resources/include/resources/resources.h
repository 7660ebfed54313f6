#pragma once
// The resources of tnpad: menus, dialog templates, strings, messages, bitmaps and
// pointers, entered into the window layer's registry under the program's own module
// (NULLHANDLE). Start-up calls RegisterResources once, before the first window.
namespace tn {

void RegisterResources();

// One kind each; RegisterResources calls them all.
void RegisterMessageTable();
void RegisterPointers();
void RegisterMainMenu();
void RegisterPopupMenu();
void RegisterToolbar();
void RegisterFrameIcon();
// Dialogs 1100, 1200 and 1300; the page dialog brings bitmaps 1105 to 1107 and pointer 242.
void RegisterPageDialog();
void RegisterPasswordDialog();
void RegisterRecordDialog();
void RegisterPassphraseChangeDialog();
// The texts under the toolbar's buttons; dialogs 1500 (Generator) and 1520 (Settings).
void RegisterToolbarTexts();
void RegisterGeneratorDialog();
void RegisterSettingsDialog();
void RegisterLockPanel();
// Accelerator table 255, the main window's keys.
void RegisterAccelTable();

}  // namespace tn
