// The widget bridge: Qt widgets that back windows, and the translation of Qt input into
// PM messages.
#pragma once
#include <QFont>
#include <QString>
#include <QWidget>
#include <string>
#include "pm/internal/window.h"

class QKeyEvent;

namespace pm::internal {

QString ToQt(const std::string& bytes);
QString ToQt(PCSZ text);
std::string FromQt(const QString& text);
// A window title for Qt, which would otherwise hide a "[*]" in it (its "modified" mark).
QString ToQtTitle(const std::string& bytes);

// The widget of a window without a control of its own: every paint becomes
// WM_ERASEBACKGROUND and WM_PAINT, every input event a PM message.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(HWND hwnd);
  HWND Handle() const { return hwnd_; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  HWND hwnd_;
};

// Makes the events of widget (a control's widget or one of its inner widgets) arrive at
// hwnd's procedure as PM messages first. What the procedure chain hands on to
// WinDefWindowProc goes on to the widget; what a procedure swallows, the widget never sees.
void TranslateInput(HWND hwnd, QWidget* widget);

// A click on widget or inside it leaves the keyboard focus where it was (a toolbar's
// button, PM's BS_NOPOINTERFOCUS).
void KeepFocusOnClick(QWidget* widget, bool keep = true);

// Whether a key's modifiers let its text be typed: none or Shift, or AltGr's as Qt reports
// them (Qt::GroupSwitchModifier on X11, Ctrl+Alt elsewhere). With Alt, Ctrl or Meta else,
// the key is a command (a mnemonic, an accelerator), never text.
bool TypesItsText(const QKeyEvent& e);
// The WM_CHAR parameters of a key event.
void KeyMessage(const QKeyEvent& key, MPARAM& mp1, MPARAM& mp2);
// A key press that an accelerator table turns into a command: the command is posted and
// true returned, so the key goes no further (accel.cpp).
bool TranslateAccelerator(QObject* receiver, QKeyEvent* key);

// Translates one Qt event for hwnd. Returns true when the window's procedure chain
// swallowed it. Mouse, key, focus, activation, context menu, close, move and resize.
bool DeliverInput(HWND hwnd, QWidget* widget, QEvent* e);

// Other files add translations of their own (drag and drop): return true to consume.
using EventTranslator = std::function<bool(HWND, QWidget*, QEvent*)>;
void AddEventTranslator(EventTranslator translator);

// The PM point of a Qt point in widget.
POINTL ToPm(const Window& w, QPoint qt);
QPoint ToQtPoint(const Window& w, POINTL pm);

// Inside WinDefWindowProc: the message being delivered from a Qt event goes on to Qt.
void AllowNative(HWND hwnd, ULONG msg);

// Applies font and colour presentation parameters to the window's widget.
void ApplyPresParams(Window& w);
// The font a "size.name" presentation parameter such as "9.WarpSans" stands for.
QFont FontFromNameSize(const std::string& nameSize);

}  // namespace pm::internal

class QPainter;
class QColor;
namespace pm::internal {
// A presentation space over a painter, for controls that let their owner draw
// (WM_DRAWITEM): height is the height of the painted area, for turning y upward.
HPS CreatePaintPS(HWND hwnd, QPainter* painter, LONG height);
void DestroyPaintPS(HPS hps);
// The colour of a CLR_ or SYSCLR_ index, or of an RGB value when rgb is set.
QColor ColorOf(LONG color, bool rgb = false);
}  // namespace pm::internal
