// The generator on a real X display with a window manager: opened from Record
// Configuration it has the keyboard (keys typed through the X server reach it), and once
// it is gone the record dialog has the keyboard again, its password the generated one.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "resources/command_ids.h"
#include "dialogs/record_dialog.h"
#include "dialogs_fixture.h"
#include "document/record_icon.h"

namespace {

namespace ids = tn::ids;

class X11GeneratorFocusTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run with QT_QPA_PLATFORM=xcb on a display with a window manager";
  }
  static bool HasKeyboard(HWND dlg) {
    QWindow* window = PmTestWidgetOf(dlg)->window()->windowHandle();
    return WaitFor([window] { return QGuiApplication::focusWindow() == window; });
  }
  static void XKey(const char* keys) {
    ASSERT_EQ(std::system((std::string("xdotool key ") + keys).c_str()), 0);
  }
};

TEST_F(X11GeneratorFocusTest, TheGeneratorHasTheKeyboardAndGivesItBack) {
  tn::RecordDialogBlock block;
  block.IconHandle = tn::DefaultRecordIcon();
  block.Password = "password";
  bool generatorHadKeys = false, recordHadKeysBack = false, keyReachedGenerator = false;
  std::string password;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    ASSERT_TRUE(HasKeyboard(dlg));
    PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND gen) {
      generatorHadKeys = HasKeyboard(gen);
      XKey("alt+w");  // "~Words instead of characters", typed at the X server
      keyReachedGenerator = WaitFor([gen] {
        return SHORT1FROMMR(WinSendDlgItemMsg(gen, ids::GenPassphraseCheck, BM_QUERYCHECK, nullptr, nullptr)) != 0;
      });
      PmTestPressButton(WinWindowFromID(gen, DID_OK));
    });
    PmTestPressButton(WinWindowFromID(dlg, ids::RecGenerateButton));
    recordHadKeysBack = HasKeyboard(dlg);
    password = ItemText(dlg, tn::PasswordField);
    PmTestPressButton(WinWindowFromID(dlg, DID_CANCEL));
  });
  EXPECT_EQ(tn::RunRecordDialog(client_, block), 0u);
  WinDestroyPointer(block.IconHandle);
  EXPECT_TRUE(generatorHadKeys);
  EXPECT_TRUE(keyReachedGenerator);
  EXPECT_TRUE(recordHadKeysBack);
  std::istringstream words(password);
  int count = 0;
  for (std::string w; words >> w;) ++count;
  EXPECT_EQ(count, 6) << password;
  EXPECT_EQ(block.Password, "password");  // cancelled
}

}  // namespace
