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
void RegisterToolbar();
void RegisterFrameIcon();

}  // namespace tn
