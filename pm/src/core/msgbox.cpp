// WinMessageBox on QMessageBox.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>
#include "pm/services.h"
#include "pm/internal/bridge.h"
#include "state.h"

using namespace pm::internal;

// Builds a QMessageBox from the style bits, runs it modally and translates the pressed button back
// into an MBID_ value. One list of choices serves both directions: it supplies the buttons before
// the box runs and the ids afterwards. An unknown button set falls back to a single OK, and an
// unknown icon to none.
ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle) {
  if (!Initialized()) return MBID_ERROR;
  // Stays null when the owner has no widget, and the box then has no parent.
  QWidget* owner = nullptr;
  if (Window* o = Find(hwndOwner); o && o->widget) owner = o->widget->window();
  QMessageBox box(owner);
  // Only a close button, as on every dialog of the program.
  box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  box.setProperty("pmStyle", static_cast<uint>(flStyle));  // for the tests' record
  box.setWindowTitle(ToQt(pszCaption));
  box.setText(ToQt(pszText));
  switch (flStyle & 0x00F0) {
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    ULONG id;
  };
  std::vector<Choice> choices;
  switch (flStyle & 0x000F) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, MBID_OK}, {QMessageBox::Cancel, MBID_CANCEL}}; break;
    case MB_RETRYCANCEL:
      choices = {{QMessageBox::Retry, MBID_RETRY}, {QMessageBox::Cancel, MBID_CANCEL}};
      break;
    case MB_ABORTRETRYIGNORE:
      choices = {{QMessageBox::Abort, MBID_ABORT},
                 {QMessageBox::Retry, MBID_RETRY},
                 {QMessageBox::Ignore, MBID_IGNORE}};
      break;
    case MB_YESNO: choices = {{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}}; break;
    case MB_YESNOCANCEL:
      choices = {
          {QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}, {QMessageBox::Cancel, MBID_CANCEL}};
      break;
    case MB_CANCEL: choices = {{QMessageBox::Cancel, MBID_CANCEL}}; break;
    // Shows Qt's OK button but reports MBID_ENTER, which is why ids come from the list and not
    // from the button.
    case MB_ENTER: choices = {{QMessageBox::Ok, MBID_ENTER}}; break;
    case MB_ENTERCANCEL: choices = {{QMessageBox::Ok, MBID_ENTER}, {QMessageBox::Cancel, MBID_CANCEL}}; break;
    default: choices = {{QMessageBox::Ok, MBID_OK}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  // MB_YESNO with MB_DEFBUTTON3 gives 2, past its two buttons, so no default is set here.
  std::size_t def = (flStyle & MB_DEFBUTTON3) ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
  if (def < choices.size()) box.setDefaultButton(choices[def].button);
  // Escape and the close button then count as pressing the only button.
  if (choices.size() == 1) box.setEscapeButton(choices[0].button);
  // The tests' hook answers the box once it shows, the way a person would.
  QTimer::singleShot(0, &box, [&box] { RunModalHook(&box); });
  box.exec();
  // Null when the box ended without a button.
  auto* clicked = box.clickedButton();
  for (const Choice& c : choices)
    if (clicked && clicked == box.button(c.button)) return c.id;
  // Closed without a button: the escape answer.
  for (const Choice& c : choices)
    if (c.id == MBID_CANCEL) return c.id;
  // Yes/No and Abort/Retry/Ignore have no Cancel to fall back on, so they end here with
  // MBID_ERROR.
  return choices.size() == 1 ? choices[0].id : MBID_ERROR;
}
