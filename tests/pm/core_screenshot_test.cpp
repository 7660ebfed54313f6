// Screenshots are written whole or not at all, and nothing else is left beside them.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include "core_fixture.h"

namespace {

QImage Picture(QColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST_F(PmCoreTest, ScreenshotsAreWrittenWholeOrNotAtAllWithNothingLeftBeside) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("shot.png").toStdString();
  ASSERT_TRUE(PmTestSavePng(Picture(Qt::red), path));
  EXPECT_EQ(Entries(dir.path()), QStringList{"shot.png"});
  EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(5, 5), QColor(Qt::red));

  // A save that cannot succeed leaves the last good picture as it was, and no other file.
  EXPECT_FALSE(PmTestSavePng(QImage(), path));
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
  EXPECT_FALSE(PmTestSavePng(Picture(Qt::blue), dir.filePath("taken.png").toStdString()));
  EXPECT_EQ(Entries(dir.path()), (QStringList{"shot.png", "taken.png"}));
  EXPECT_EQ(Entries(dir.filePath("taken.png")), QStringList{});
  EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(5, 5), QColor(Qt::red));

  // A grabbed window goes the same way; a window that is gone gives no file.
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Test.Logger", "Shot", 0, 0, 0, &client);
  ASSERT_NE(frame, 0u);
  WinSetWindowPos(frame, 0, 50, 50, 200, 120, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  ASSERT_TRUE(PmTestGrabPng(frame, path));
  EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
  WinDestroyWindow(frame);
  const std::string gone = dir.filePath("gone.png").toStdString();
  EXPECT_FALSE(PmTestGrabPng(frame, gone));
  EXPECT_EQ(Entries(dir.path()), (QStringList{"shot.png", "taken.png"}));
}
