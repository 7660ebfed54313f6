/*
 * Checks two message texts and the default record icon by registering the program's resources
 * afresh for each test, then reading them back through the same lookup calls that take an id.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>

#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/resources.h"

namespace tn {
namespace {

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    PmClearResources();
    RegisterResources();
  }
  void TearDown() override { PmClearResources(); }
};

TEST_F(Resources, MessageTableHoldsTheLoadAndSaveTextsWhole) {
  const struct {
    ULONG id;
    const char* text;
  } messages[] = {
      {1500, "INVALID FILE NAME! Use a different file name"},
      {1501, "INVALID FILE NAME! File has been renamed 'NOW-WORK'"},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(m.id);
    char buffer[80];  // the program's buffers: the texts fit, terminator included
    // The returned length excludes the terminator, so a cut text would show here: the longer
    // message has 51 characters and needs 52 of the 80 bytes.
    EXPECT_EQ(WinLoadMessage(0, NULLHANDLE, m.id, sizeof buffer, buffer), LONG(std::strlen(m.text)));
    EXPECT_STREQ(buffer, m.text);
  }
}

TEST_F(Resources, DefaultRecordIconIsAThemeIconWithABuiltInKey) {
  const auto* icon = static_cast<const PmImageDef*>(PmFindResource(NULLHANDLE, RT_POINTER, 240));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->themeIcon, "dialog-password");
  QImage image;
  ASSERT_TRUE(image.loadFromData(icon->data.data(), int(icon->data.size())));
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);                   // drawn on a transparent ground
  // The name has the form #rrggbb and leaves alpha out; a wrong colour or a shifted drawing fails
  // here.
  EXPECT_EQ(QColor(image.pixel(16, 16)).name(), "#e0a820");  // gold in the middle of the shaft
}

}  // namespace
}  // namespace tn
