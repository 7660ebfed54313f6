// The system window classes, registered by WinInitialize. Each owner of a class family
// declares its registration function here and adds its call to system_classes.cpp.
#pragma once

namespace pm::internal {
void RegisterSystemClasses();

// [core]
void RegisterFrameClass();
void RegisterMenuClass();
// [controls]
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEntryFieldClass();
void RegisterMleClass();
void RegisterListBoxClass();
void RegisterSpinButtonClass();
void RegisterNotebookClass();
void RegisterDragClasses();
// [container]
void RegisterContainerClass();
}  // namespace pm::internal
