// The program's main window closed by the window manager (openbox's Alt+F4, as its close
// button does it) on a disk that takes no save: the program stays, with the change, until
// the disk has room again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../document/full_disk.h"
#include "resources/command_ids.h"
#include "pm/testing.h"
#include "shell/tnpad.h"
#include "views/page_manager.h"

namespace {

namespace fs = std::filesystem;

const char* const kKeyRing =
    "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"Mail\" info=\"\">\n"
    "    <Item description=\"Post office\" user=\"anna\" password=\"Wint3r-Lake\"/>\n"
    "  </Page>\n</TresnikData>\n";

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Alt+F4 to the main window, through the X server and the window manager.
void CloseByTheWindowManager() {
  const std::string command = "xdotool key --clearmodifiers alt+F4";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  PmTestPumpFor(500);
}

TEST(X11ShellClose, OnAFullDiskTheWindowManagersCloseKeepsTheProgramOpen) {
  char pattern[] = "/tmp/tn-x11-shell-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern, previous = fs::current_path();
  fs::current_path(dir);
  std::ofstream("family.xml", std::ios::binary) << kKeyRing;
  std::string arguments[] = {"tnpad", "family.xml"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), nullptr};
  std::size_t recordsWhileFull = 0;
  bool quitWhileFull = true;
  const int rc = PmTestRunMain([&] { return tn::TnpadMain(2, argv); },
                               [&] {
                                 // "New" opens Record Configuration: OK keeps the record.
                                 PmTestAnswerNextDialog(tn::RecordDialogId, [](HWND dlg) {
                                   PmTestPressButton(WinWindowFromID(dlg, DID_OK));
                                 });
                                 ASSERT_TRUE(PmTestChooseMenuItem(tn::PageManager->Frame, 291));  // new record
                                 tn::testing_support::FailSavesOf({"family.xml", "NOW-WORK"}, 10);
                                 CloseByTheWindowManager();
                                 tn::SetSaveStreamHook(nullptr);
                                 QMSG quit;
                                 quitWhileFull = WinPeekMsg(0, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE);
                                 recordsWhileFull = tn::PageManager->Pages.at(0)->Records().size();
                                 CloseByTheWindowManager();
                               });
  const std::string saved = FileText(dir / "family.xml");
  fs::current_path(previous);
  fs::remove_all(dir);
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(quitWhileFull);
  EXPECT_EQ(recordsWhileFull, 2u);
  ASSERT_GE(PmTestMessageBoxes().size(), 2u);
  EXPECT_NE(PmTestMessageBoxes()[1].text.find("Nothing was written"), std::string::npos);
  EXPECT_EQ(Count(saved, "<Item "), 2u);  // saved at the second close
}

}  // namespace
