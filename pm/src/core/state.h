// Private links between the core's files.
#pragma once
#include <functional>
#include <string>
#include "pm/internal/window.h"

namespace pm::internal {
void InitDesktop();
void DestroyAllWindows();
void ResetState();  // forgets classes, timers, images after the last window went
void DropQueuedFor(HWND hwnd);
bool HasQueued(HWND hwnd, ULONG msg, MPARAM mp1);
bool Initialized();
void StopTimersOf(HWND hwnd);
void ResetTimers();
void ResetImages();
void ResetClasses();
HWND NewHandle();
// The platform to run Qt on as the environment (env reads a variable) suggests, or "" for
// Qt's own choice; ChoosePlatform sets it before Qt starts.
std::string PlatformFor(const std::function<const char*(const char*)>& env);
void ChoosePlatform();
void ChildRemoved(Window& parent, HWND child);
}  // namespace pm::internal

#include <Qt>
class QPainter;
class QRect;
namespace pm::internal {
Qt::WindowFlags FrameWindowFlags(const Window& frame);
bool FrameClosable(const Window& frame);  // has a system menu, so closing is the user's choice
bool SyncingGeometry();
void InstallInputFilter();
void PaintWindow(Window& w, QPainter& painter, const QRect& update);
void FrameGeometryChangedByUser(Window& w);
void KeepAboveOwner(Window& w);
}  // namespace pm::internal

#include "pm/resources.h"
class QWidget;
namespace pm::internal {
QWidget* CurrentMouseWidget();
HWND CreateMenuFromDef(HWND parent, HWND owner, ULONG id, ULONG style, const PmMenuDef& def);
int MenuBarHeight();
}  // namespace pm::internal
