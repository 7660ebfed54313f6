// A main window in miniature around the real page manager: a frame with menu 255 and the
// notebook pane, whose client notes the commands it receives, the program's resources,
// and what a person reads off a page.
#pragma once
#include <QAbstractItemView>
#include <QLabel>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/record_fields.h"
#include "kit/kit.h"
#include "kit/menu_items.h"
#include "pm/testing.h"
#include "resources/resources.h"
#include "views/views.h"

class ViewsTest : public ::testing::Test {
 public:
  static std::vector<USHORT>& Commands() {
    static std::vector<USHORT> commands;
    return commands;
  }
  // The notifications that reach the main window: (control id, code).
  static std::vector<std::pair<USHORT, USHORT>>& Controls() {
    static std::vector<std::pair<USHORT, USHORT>> controls;
    return controls;
  }
  static MRESULT EXPENTRY MainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
      Commands().push_back(SHORT1FROMMP(mp1));
      return nullptr;
    }
    if (msg == WM_CONTROL) Controls().push_back({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }

 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    RegisterKitClasses(hab_);
    tn::RegisterResources();
    tn::SetupRecordFieldDefaults();
    // The page views' tests read the passwords; the masked default has its own test.
    tn::SetNewPagePasswordMode(tn::PasswordShown);
    Commands().clear();
    Controls().clear();
    static const CellDef main = {CELL_SIDEBYSIDE,
                                 nullptr,
                                 "Key ring",
                                 FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU,
                                 255,
                                 &tn::NotebookDef,
                                 nullptr,
                                 nullptr,
                                 MainProc,
                                 0};
    frame_ = CreateCell(0, HWND_DESKTOP, &main);
    ASSERT_NE(frame_, 0u);
    WinSetWindowPos(frame_, 0, 40, 40, 760, 500, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    notebook_ = FindWindowById(frame_, tn::NotebookId);
    ASSERT_NE(notebook_, 0u);
    pm_ = std::make_unique<tn::TnPageManegerClass>(notebook_);
    pm_->Frame = frame_;
    tn::PageManager = pm_.get();
    // As start-up does: the first page, then the menu's placeholders go.
    ASSERT_NE(pm_->AddBlankPage(tn::PageCellDef), nullptr);
    DeleteMenuItem(2100, 294, Menu());
    DeleteMenuItem(2000, 293, Menu());
    dir_ = std::filesystem::temp_directory_path() /
           ("tn_views_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    PmTestPumpUntilIdle();
  }

  void TearDown() override {
    pm_.reset();
    if (frame_) WinDestroyWindow(frame_);
    PmTestPumpUntilIdle();
    tn::SetExpiryClock(nullptr);
    tn::SetNewPagePasswordMode(tn::PasswordMasked);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    PmClearResources();
    std::filesystem::remove_all(dir_);
  }

  HWND Menu() const { return WinWindowFromID(frame_, FID_MENU); }

  // The identifiers and texts of a submenu of a menu, in order.
  static std::vector<USHORT> ItemIds(HWND menu, USHORT submenu) {
    HWND sub = FindSubmenu(menu, submenu);
    std::vector<USHORT> ids;
    const LONG n = LONGFROMMR(WinSendMsg(sub, MM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i)
      ids.push_back(
          static_cast<USHORT>(LONGFROMMR(WinSendMsg(sub, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), nullptr))));
    return ids;
  }
  static std::vector<std::string> ItemTexts(HWND menu, USHORT submenu) {
    return PmTestMenuTexts(FindSubmenu(menu, submenu));
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  tn::ContainerClass& Page(std::size_t i) { return *pm_->Pages.at(i); }

  // The column at position p (1 to 9) of a page's detail view.
  static PFIELDINFO Column(const tn::ContainerClass& page, int p) {
    auto* f = static_cast<PFIELDINFO>(
        WinSendMsg(page.CnrWindow, CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
    for (int i = 1; f && i < p; ++i) f = f->pNextFieldInfo;
    return f;
  }

  // The texts of field f of a page's records, in container order.
  static std::vector<std::string> Texts(const tn::ContainerClass& page, int f) {
    std::vector<std::string> out;
    for (tn::KeyRecord* r : page.Records()) {
      PCSZ t = tn::FieldText(*r, f);
      out.push_back(t ? t : "<none>");
    }
    return out;
  }

  // What a person reads in a row of the detail view, column index from the left (0 is
  // the icon), or "<hidden>" when no visible view shows that column.
  static std::string Shown(const tn::ContainerClass& page, int row, int column) {
    for (auto* v : PmTestWidgetOf(page.CnrWindow)->findChildren<QTreeView*>())
      if (v->isVisible() && !v->isColumnHidden(column))
        return v->model()->index(row, column).data().toString().toStdString();
    return "<hidden>";
  }
  // The column titles a person sees, left half then right half.
  static std::vector<std::string> ShownTitles(const tn::ContainerClass& page) {
    std::vector<std::string> out;
    QList<QTreeView*> views = PmTestWidgetOf(page.CnrWindow)->findChildren<QTreeView*>();
    std::sort(views.begin(), views.end(), [](QTreeView* a, QTreeView* b) { return a->x() < b->x(); });
    for (auto* v : views) {
      if (!v->isVisible()) continue;
      for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c))
          out.push_back(v->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return out;
  }

  std::string StatusLine() const {
    auto* label = PmTestWidgetOf(notebook_)->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label && label->isVisible() ? label->text().toStdString() : "<none>";
  }
  std::string TabText(ULONG pageId) const {
    char text[256] = {};
    BOOKTEXT book{text, sizeof text};
    WinSendMsg(notebook_, BKM_QUERYTABTEXT, MPFROMLONG(pageId), MPFROMP(&book));
    return text;
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  HWND notebook_ = 0;
  std::unique_ptr<tn::TnPageManegerClass> pm_;
  std::filesystem::path dir_;
};

// A key ring file as our writer writes it: the declaration, then the pages.
std::string KeyRingText(const std::vector<std::string>& pages);
// One Page element with the default layout, its Items given as their attribute texts.
std::string PageText(const std::string& name, const std::string& info, const std::vector<std::string>& items,
                     const std::string& application = "");
