// The password dialog on a real X display with a window manager: after a passphrase the
// dialog refuses (its button clicked), the keys the X server delivers (xdotool) go into its
// passphrase field again, so the user just types again.
#include <QGuiApplication>
#include <QWindow>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "resources/command_ids.h"
#include "dialogs/password_dialog.h"
#include "dialogs_fixture.h"

namespace {

class X11PasswordRetryTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run with QT_QPA_PLATFORM=xcb on a display with a window manager";
  }
};

TEST_F(X11PasswordRetryTest, AfterARefusedPassphraseTheTypedKeysGoOnIntoTheField) {
  std::vector<std::string> tried;
  tn::PasswordAnswer answer;
  answer.Message = "keys.xml is encrypted: type its passphrase.";
  answer.Check = [&](const std::string& passphrase) -> std::string {
    tried.push_back(passphrase);
    return passphrase == "right one" ? "" : "The passphrase is probably wrong.";
  };
  bool typed = false;
  PmTestAnswerNextDialog(tn::PasswordDialogId, [&](HWND dlg) {
    QWidget* top = PmTestWidgetOf(dlg)->window();
    ASSERT_TRUE(WaitFor(
        [&] { return top->windowHandle() && top->windowHandle()->isExposed() && top->isActiveWindow(); }));
    PmTestPumpFor(300);
    // The button is clicked with the mouse, which takes the focus from the field.
    QWidget* use = PmTestWidgetOf(WinWindowFromID(dlg, tn::UseEncryptionButton));
    const QPoint at = use->mapToGlobal(use->rect().center());
    const std::string done = Path("typed");
    const std::string script = "(xdotool type --delay 20 'wrong one'; xdotool mousemove " +
                               std::to_string(at.x()) + " " + std::to_string(at.y()) +
                               " click 1; sleep 0.5; "
                               "xdotool type --delay 20 'right one'; sleep 0.3; touch '" +
                               done + "') >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(script.c_str()), 0);
    typed = WaitFor([&] { return std::filesystem::exists(done); }, 15000);
    PmTestPumpFor(200);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("x11_password_retry.png")));
    EXPECT_EQ(ItemText(dlg, tn::ids::PassphraseMessage), "The passphrase is probably wrong.");
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    // Keys that went elsewhere leave the dialog open: it is closed, and the checks below fail.
    if (!WaitFor([&] { return tried.size() == 2; }))
      PmTestPressButton(WinWindowFromID(dlg, tn::DontEncryptButton));
  });
  EXPECT_EQ(tn::RunPasswordDialog(frame_, answer), 1u);
  EXPECT_TRUE(typed);
  EXPECT_EQ(tried, (std::vector<std::string>{"wrong one", "right one"}));
  EXPECT_EQ(answer.Passphrase, "right one");
}

}  // namespace
