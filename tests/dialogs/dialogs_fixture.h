// The program's dialogs with the window layer up, the program's own resources registered
// and an owner window to run them over; a folder of files to drop and choose.
#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "controls_fixture.h"
#include "document/record_fields.h"
#include "pm/resources.h"
#include "resources/resources.h"

class DialogsTest : public PmControlsTest {
 protected:
  void SetUp() override {
    PmControlsTest::SetUp();
    PmClearResources();
    tn::RegisterResources();
    tn::SetupRecordFieldDefaults();
    dir_ = std::filesystem::temp_directory_path() / ("dialogs_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "icons");
    QImage key(32, 32, QImage::Format_ARGB32);
    key.fill(QColor(200, 160, 0));
    ASSERT_TRUE(key.save(QString::fromStdString(Path("icons/key.ico")), "ICO"));
    std::ofstream(dir_ / "icons" / "notes.txt") << "not an icon";
    std::ofstream(dir_ / "tool.sh") << "#!/bin/sh\n";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PmClearResources();
    PmControlsTest::TearDown();
  }
  std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }

  static std::string ItemText(HWND dlg, ULONG id) {
    std::string text(WinQueryDlgItemTextLength(dlg, id) + 1, '\0');
    text.resize(WinQueryDlgItemText(dlg, id, static_cast<LONG>(text.size()), text.data()));
    return text;
  }
  static HPOINTER Shown(HWND dlg, ULONG box) {
    return static_cast<HPOINTER>(
        reinterpret_cast<uintptr_t>(WinSendDlgItemMsg(dlg, box, SM_QUERYHANDLE, nullptr, nullptr)));
  }
  // Drops files on the middle of a control, or near its lower left corner.
  static PmTestDropResult DropOn(HWND dlg, ULONG id, const std::vector<std::string>& files,
                                 bool corner = false) {
    HWND on = WinWindowFromID(dlg, id);
    SWP s{};
    WinQueryWindowPos(on, &s);
    return PmTestDropFiles(on, corner ? 2 : s.cx / 2, corner ? 2 : s.cy / 2, files);
  }

  // A button of the dialog pressed as by the mouse, and a check box's state.
  static void Press(HWND dlg, ULONG id) { PmTestPressButton(WinWindowFromID(dlg, id)); }
  static bool Checked(HWND dlg, ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
  }

  // Pumps until done (for the X server and the window manager), at most ms.
  static bool WaitFor(const std::function<bool()>& done, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      PmTestPumpFor(10);
    }
    return true;
  }

  std::filesystem::path dir_;
};
