// A secret text field keeps what a person selects in it off the X11 PRIMARY selection,
// which any middle click anywhere pastes; a normal field still offers its selection.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include "x11_fixture.h"

namespace {

const CellDef kPane = {CELL_CONTROL, "X11.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kWindow = {CELL_SIDEBYSIDE,     nullptr, "Fields", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER,
                         kDemoFrame,          &kPane,  nullptr,  nullptr,
                         X11Test::ClientProc, 0};

struct Kind {
  PCSZ cls;
  ULONG style;
  const char* name;
};
const Kind kKinds[] = {{WC_ENTRYFIELD, 0, "EntryField"}, {WC_MLE, MLS_BORDER, "Mle"}};

}  // namespace

class X11SecretTextTest : public X11Test, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    frame_ = ShowCell(kWindow, 200, 200, 400, 300);
    ASSERT_NE(frame_, 0u);
    HWND pane = FindWindowById(frame_, 1);
    ASSERT_NE(pane, 0u);
    normal_ = Field(pane, "visible", 11, 180);
    secret_ = Field(pane, "hunter2x", 12, 100);
    ASSERT_TRUE(PmSetSecretText(secret_, TRUE));
    // What PRIMARY holds each time it changed, when the program is back in its event loop:
    // the first moment another client's request for it could be answered.
    watch_ = QObject::connect(QApplication::clipboard(), &QClipboard::selectionChanged,
                              [this] { QTimer::singleShot(0, [this] { seen_.push_back(Primary()); }); });
    Settle();
  }
  void TearDown() override {
    QObject::disconnect(watch_);
    X11Test::TearDown();
  }
  HWND Field(HWND parent, PCSZ text, USHORT id, LONG y) {
    return WinCreateWindow(parent, GetParam().cls, text, WS_VISIBLE | GetParam().style, 20, y, 200, 30,
                           parent, HWND_TOP, id, nullptr, nullptr);
  }
  static std::string Primary() {
    return QApplication::clipboard()->text(QClipboard::Selection).toStdString();
  }
  bool SawSecret() const { return std::find(seen_.begin(), seen_.end(), "hunter2x") != seen_.end(); }

  HWND frame_ = 0, normal_ = 0, secret_ = 0;
  std::vector<std::string> seen_;
  QMetaObject::Connection watch_;
};

TEST_P(X11SecretTextTest, ADoubleClickOffersANormalFieldsWordButNeverTheSecretOne) {
  ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
  XClick(Middle(normal_), 2);
  EXPECT_TRUE(WaitFor([] { return Primary() == "visible"; })) << Primary();

  XClick(Middle(secret_), 2);
  // The field shows the word selected, as for any field.
  EXPECT_TRUE(WaitFor([&] {
    char text[64] = {};
    return WinQueryFocus(HWND_DESKTOP) == secret_ && WinQueryWindowText(secret_, sizeof text, text) > 0;
  }));
  Settle();
  EXPECT_EQ(Primary(), "visible");
  EXPECT_FALSE(SawSecret());

  // Selected by keys too.
  Xdo("key --clearmodifiers End shift+Home");
  Settle();
  EXPECT_EQ(Primary(), "visible");
  EXPECT_FALSE(SawSecret());
  SaveScreen(std::string("x11/secret_text_") + GetParam().name + ".png");
}

TEST_P(X11SecretTextTest, CopyingASecretPutsItOnTheClipboardMarkedAsAPasswordForAWhile) {
  PmSetClipboardSecretDelay(3000);
  XClick(Middle(secret_), 2);
  Settle();
  Xdo("key --clearmodifiers ctrl+c");
  QClipboard* clipboard = QApplication::clipboard();
  ASSERT_TRUE(WaitFor([&] { return clipboard->text(QClipboard::Clipboard) == QStringLiteral("hunter2x"); }))
      << clipboard->text(QClipboard::Clipboard).toStdString();
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  EXPECT_FALSE(SawSecret());
  // Taken off again after the delay, as the program's own copies of passwords are.
  EXPECT_TRUE(WaitFor([&] { return clipboard->text(QClipboard::Clipboard).isEmpty(); }))
      << clipboard->text(QClipboard::Clipboard).toStdString();
  PmSetClipboardSecretDelay(30000);
}

INSTANTIATE_TEST_SUITE_P(Fields, X11SecretTextTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param.name);
                         });
