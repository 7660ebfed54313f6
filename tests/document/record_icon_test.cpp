// Record icons: an icon file whose name holds ".ICO" in any case, else the default record
// icon (pointer 240). Shown side by side in static icon controls and grabbed, so that a
// person can see them and the test can tell the icons apart by their pixels.
#include <QColor>
#include <QImage>

#include <cstring>

#include "document/record_icon.h"
#include "keyring_fixture.h"

namespace tn {
namespace {

using testing_support::KeyRingDirectory;
using testing_support::WriteFile;

// A 32 x 32 icon file of one colour (32 bits a pixel, as icon editors write them).
std::string SolidIcon(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::string ico;
  auto put16 = [&](unsigned v) {
    ico += char(v & 0xFF);
    ico += char(v >> 8 & 0xFF);
  };
  auto put32 = [&](unsigned v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const unsigned pixels = 32 * 32 * 4, mask = 32 * 4, size = 40 + pixels + mask;
  put16(0);
  put16(1);
  put16(1);  // an icon, one image
  ico += char(32);
  ico += char(32);
  ico += char(0);
  ico += char(0);
  put16(1);
  put16(32);
  put32(size);
  put32(6 + 16);  // planes, bits, where
  put32(40);
  put32(32);
  put32(64);
  put16(1);
  put16(32);
  put32(0);
  put32(pixels + mask);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  for (unsigned i = 0; i < 32 * 32; ++i) {
    ico += char(blue);
    ico += char(green);
    ico += char(red);
    ico += char(0xFF);
  }
  ico.append(mask, '\0');
  return ico;
}

class RecordIcon : public KeyRingDirectory {};

TEST_F(RecordIcon, IconFilesLoadAndEverythingElseGetsTheDefault) {
  WriteFile(Path("mail.ico"), SolidIcon(0, 0, 255));
  WriteFile(Path("Bank.Ico"), SolidIcon(0, 0, 255));
  WriteFile(Path("picture.png"), SolidIcon(0, 0, 255));  // an image, but not an icon name
  WriteFile(Path("broken.ico"), "an icon name, but no icon");
  const struct {
    std::string path;
    bool own;
  } cases[] = {
      {Path("mail.ico"), true},  // lower case: found, and the path stays lower case
      {Path("Bank.Ico"), true},
      {Path("picture.png"), false},
      {Path("missing.ico"), false},
      {Path("broken.ico"), false},
      {"", false},
  };
  std::vector<HPOINTER> icons;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char buffer[256];
    std::strcpy(buffer, c.path.c_str());
    HPOINTER icon = 0;
    EXPECT_EQ(LoadRecordIcon(buffer, icon), c.own);
    EXPECT_EQ(std::string(buffer), c.path);  // never upper-cased: it names a file here
    EXPECT_NE(icon, 0u);
    icons.push_back(icon);
  }
  HPOINTER none = 0;
  EXPECT_FALSE(LoadRecordIcon(nullptr, none));
  EXPECT_NE(none, 0u);
  icons.push_back(none);

  ULONG flags = FCF_TITLEBAR;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Record icons", 0, 0, 0, nullptr);
  ASSERT_NE(frame, 0u);
  const LONG cell = 48;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    HWND icon = WinCreateWindow(frame, WC_STATIC, "", WS_VISIBLE | SS_ICON, 8 + LONG(i) * cell, 8, 32, 32,
                                frame, HWND_TOP, 100 + ULONG(i), nullptr, nullptr);
    WinSendMsg(icon, SM_SETHANDLE, MPFROMLONG(icons[i]), nullptr);
  }
  WinSetWindowPos(frame, 0, 100, 100, 16 + LONG(icons.size()) * cell, 48, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  const std::string png = PmTestScreenshotPath("record_icons.png");
  ASSERT_TRUE(PmTestGrabPng(frame, png));
  QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  // The icons' middles, counted from the left and, PM-wise, from the bottom of the grab.
  std::vector<QRgb> middles;
  for (std::size_t i = 0; i < icons.size(); ++i)
    middles.push_back(shot.pixel(8 + int(i) * cell + 16, shot.height() - 1 - (8 + 16)));
  EXPECT_EQ(middles[0], qRgb(0, 0, 255));
  EXPECT_EQ(middles[1], qRgb(0, 0, 255));
  for (std::size_t i = 2; i < middles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(middles[i], qRgb(0, 0, 255));
    EXPECT_EQ(middles[i], middles[2]);  // one default icon
  }
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace tn
