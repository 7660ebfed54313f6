// The window record and the handle table, shared by the files of pm/.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "pm/win.h"

class QWidget;
class QPainter;
class QEvent;

namespace pm::internal {

struct Window;

// A control: the Qt side of a window whose class drives a Qt widget. Made by its class's
// factory, owned by the window record.
class Control {
 public:
  virtual ~Control() = default;
  virtual QWidget* Widget() = 0;
  // WinSetWindowText changed the window's text (the record already holds it).
  virtual void TextChanged(Window&) {}
  // The text as the widget holds it now, when the user can change it (entry fields).
  virtual bool QueryText(Window&, std::string&) { return false; }
  // A text that must not be copied on the way (a passphrase) goes straight into the
  // caller's buffer of cch bytes, cut and terminated: the length copied, or -1 when the
  // control keeps no such text (QueryText is asked then). TextLength likewise.
  virtual LONG CopyTextOut(LONG /*cch*/, PCH /*buffer*/) { return -1; }
  virtual LONG TextLength() { return -1; }
  // WinSetPresParam set a presentation parameter (fonts and colours are applied already).
  virtual void PresParamChanged(Window&, ULONG /*id*/) {}
  // The window was enabled or disabled, shown or hidden (the widget follows already).
  virtual void StateChanged(Window&) {}
};

using ControlFactory = std::function<std::unique_ptr<Control>(Window&, const CREATESTRUCT&)>;

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWindowData = 0;
  ControlFactory factory;      // empty: the window gets a plain painted widget
  bool translateInput = true;  // false: the widget's input stays Qt's alone (menus)
};

struct Window {
  Window() = default;
  Window(Window&&) = default;
  Window& operator=(Window&&) = default;
  ~Window();  // wipes the text: an entry field's may be a password
  HWND hwnd = 0;
  WindowClass* cls = nullptr;
  PFNWP proc = nullptr;
  ULONG style = 0;
  USHORT id = 0;
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;  // z-order, topmost first
  LONG x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
  std::vector<std::uintptr_t> words;
  std::map<ULONG, std::vector<unsigned char>> presParams;
  QWidget* widget = nullptr;
  std::unique_ptr<Control> control;
  std::shared_ptr<void> extra;  // per-kind data (frame, menu) of the core
  HPOINTER pointer = 0;         // set while the pointer is over this window
  bool destroying = false;
  bool isFrame = false;
};

Window* Find(HWND hwnd);  // null for a destroyed or unknown handle
Window& Desktop();
bool IsDesktop(HWND hwnd);
HWND HandleOf(const QWidget* widget);  // the window backed by widget, or 0

// Registers a class under its name (a system class code is named "#<decimal>").
WindowClass* RegisterClass(WindowClass cls);
WindowClass* FindClass(PCSZ pszClass);
std::string ClassKey(PCSZ pszClass);

// Sends to the window's current procedure; posted marks a message taken from the queue or
// from input, for WinInSendMsg and the tests' message spy.
MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool posted);

// Notifications from a control to its owner.
MRESULT NotifyOwner(HWND hwnd, USHORT code, MPARAM mp2);  // WM_CONTROL, sent
void PostCommandToOwner(HWND hwnd, USHORT source);        // WM_COMMAND, posted

// Re-derives the Qt geometry of a window (and its children) from its PM position.
void SyncGeometry(Window& w);
// The Qt rectangle, in the parent widget's coordinates, of a PM position.
void ToQtRect(const Window& w, int& qx, int& qy);
LONG ParentHeight(const Window& w);

// Top-level windows: the Qt flags that fit a window (frame without title: frameless tool).
void MakeTopLevel(Window& w);

// Message spy used by the tests: called for every delivery to a window's procedure.
using MessageHook = std::function<void(HWND, ULONG, MPARAM, MPARAM, bool posted)>;
void SetMessageHook(MessageHook hook);

// Called after a modal box (message box, dialog) is shown, with its top-level widget, so
// that tests can answer it as a person would.
using ModalHook = std::function<void(QWidget*)>;
void SetModalHook(ModalHook hook);
void RunModalHook(QWidget* shown);

// Called when WinGetMsg finds the queue empty the first time (tests run their script here).
void SetIdleHook(std::function<void()> hook);

// The PM queue, for the tests' pump.
bool QueueEmpty();
bool DispatchOneQueued();  // false when empty or when the next message is WM_QUIT

// Text conversion at the Qt boundary: UTF-8 bytes.
}  // namespace pm::internal
