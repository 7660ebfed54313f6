// The system window classes, registered by WinInitialize; each family's registration is
// declared here and called from system_classes.cpp.
#pragma once

namespace pm::internal {
void RegisterSystemClasses();

// The frame and the menu
void RegisterFrameClass();
void RegisterMenuClass();
// Controls and drag and drop
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEntryFieldClass();
void RegisterMleClass();
void RegisterListBoxClass();
void RegisterSpinButtonClass();
void RegisterNotebookClass();
void RegisterDragClasses();
// The container
void RegisterContainerClass();
}  // namespace pm::internal
