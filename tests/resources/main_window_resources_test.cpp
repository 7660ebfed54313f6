// The main window's resources: the menu bar, the toolbar's bitmaps and hints, the frame icon.
#include <gtest/gtest.h>

#include <QImage>

#include <cctype>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/resources.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace tn {
namespace {

class MainWindowResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first keeps whatever earlier code in this process registered out of the lookups.
    PmClearResources();
    RegisterResources();
  }
  void TearDown() override { PmClearResources(); }
};

// Every item as "id text", submenus indented, separators as "-".
void Flatten(const PmMenuDef& menu, const std::string& indent, std::vector<std::string>& out) {
  for (const PmMenuItemDef& item : menu) {
    // A separator is compared by its place alone: its id and text stay out of the list, and the
    // submenu check below is skipped.
    if (item.style & MIS_SEPARATOR) {
      out.push_back(indent + "-");
      continue;
    }
    out.push_back(indent + std::to_string(item.id) + " " + item.text);
    // The style bit and a filled submenu must agree in both directions. EXPECT lets the walk go
    // on, so the whole list is still compared.
    EXPECT_EQ((item.style & MIS_SUBMENU) != 0, !item.submenu.empty()) << item.text;
    // An item without a submenu passes an empty list, which ends the recursion. Each level adds
    // two spaces, so 581, which sits in 580 inside 256, comes out with four.
    Flatten(item.submenu, indent + "  ", out);
  }
}

TEST_F(MainWindowResources, MenuBarHoldsEveryCommandWithItsMnemonic) {
  const PmMenuDef* menu = PmFindMenuResource(NULLHANDLE, 255);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  Flatten(*menu, "", items);
  // Order and depth count as much as the texts, so a moved item fails too. A tab parts the label
  // from its shortcut, and "4 " at the end is an item with empty text: the id, the added space and
  // nothing more.
  const std::vector<std::string> expected = {
      "256 ~File",
      "  257 ~Load...\tCtrl+O",
      "  258 ~Save...\tCtrl+S",
      "  259 Save ~as...\tCtrl+Shift+S",
      "  -",
      "  266 ~Import",
      "  267 ~Export",
      "  580 Import ~from",
      "    581 ~CSV...",
      "    582 ~KeePass XML...",
      "  583 Export ~to",
      "    584 ~CSV...",
      "    585 ~KeePass XML...",
      "  -",
      "  501 Change ~Passphrase...",
      "  502 En~crypt...",
      "  500 Loc~k\tCtrl+L",
      "  -",
      "  560 Settin~gs...", "  -", "  264 E~xit...\tCtrl+Q",
      "525 ~Edit",
      "  521 ~Undo Delete\tCtrl+Z",
      "  -",
      "  520 ~Find\tCtrl+F",
      "280 ~Page",
      "  281 ~New\tCtrl+Shift+N",
      "  282 ~Delete",
      "  262 Show ~Expired",
      "  261 ~Configure Page",
      "  283 ~Sort",
      "    430 ~ICON",
      "    431 ~Description",
      "    432 ~User",
      "    433 ~URL",
      "    434 ~Serial Number",
      "    435 ~Last Update",
      "  -",
      "  523 ~Previous Page\tCtrl+PgUp",
      "  524 Ne~xt Page\tCtrl+PgDn",
      "290 ~Record",
      "  291 ~New\tCtrl+N",
      "  292 ~Delete\tDel",
      "  293 ~CopyTo",
      "    2000 blank",
      "  294 ~MoveTo",
      "    2100 blank",
      "  260 Configure ~Record\tCtrl+E",
      "  -",
      "  436 Copy ~Password\tCtrl+C",
      "  437 Copy ~User\tCtrl+B",
      "  522 ~Open URL\tCtrl+U",
      "  263 Run Pro~gram\tCtrl+R",
      "270 ~View",
      "  271 ~Icon",
      "  272 ~Detail",
      "  -",
      "  265 Show/~Hide Passwords\tCtrl+H",
      "4 ",
  };
  EXPECT_EQ(items, expected);
}

// A letter shared by two items of one menu only moves between them (or opens the
// submenu of the first), so the keyboard could not choose the other one. Sort keeps the
// letters it has always had, "~User" and "~URL" among them.
void ExpectDistinctMnemonics(const PmMenuDef& menu) {
  // Starts empty for each menu, so ~New under Page and ~New under Record do not clash. For the
  // File menu it grows to "lsaieftpckgx".
  std::string letters;
  for (const PmMenuItemDef& item : menu) {
    const std::size_t tilde = item.text.find('~');
    if (tilde != std::string::npos && tilde + 1 < item.text.size()) {
      // Lower case makes "~S" and "~s" one letter. The cast to unsigned char is needed because
      // tolower is undefined for negative values, which a plain char can hold.
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[tilde + 1])));
      EXPECT_EQ(letters.find(letter), std::string::npos) << "\"" << letter << "\" again in " << item.text;
      letters += letter;
    }
    // The Sort item's own letter has been checked against its neighbours above; just the walk into
    // its submenu is left out.
    if (item.id != ids::SortMenu) ExpectDistinctMnemonics(item.submenu);
  }
}

TEST_F(MainWindowResources, NoTwoItemsOfAMenuShareAMnemonic) {
  const PmMenuDef* menu = PmFindMenuResource(NULLHANDLE, 255);
  ASSERT_NE(menu, nullptr);
  ExpectDistinctMnemonics(*menu);
}

TEST_F(MainWindowResources, ToolbarButtonsHaveThemeIconsBuiltInImagesAndHints) {
  const struct {
    ULONG id;
    const char* hint;
  } buttons[] = {
      {257, " Open existing file "}, {258, " Save file "},        {259, " Save file with new name "},
      {260, "Record configuration"}, {261, "Page configuration"}, {262, "Filter expired records"},
      {263, "Execute program"},      {264, " Exit application "}, {265, "Show/Hide Passwords"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.id);
    char hint[32];  // the toolbar's hint buffer
    // The returned length leaves out the terminating null but counts the outer spaces: " Save file
    // " gives 11. The longest hint here has 25 characters and fits the buffer with its null.
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, b.id, sizeof hint, hint), LONG(std::string(b.hint).size()));
    EXPECT_STREQ(hint, b.hint);
    const auto* image = static_cast<const PmImageDef*>(PmFindResource(NULLHANDLE, RT_BITMAP, b.id));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->themeIcon.empty());
    QImage fallback;
    // Decoding the built-in bytes shows that the button has a picture even where the icon theme
    // lacks its name.
    ASSERT_TRUE(fallback.loadFromData(image->data.data(), int(image->data.size())));
    EXPECT_EQ(fallback.size(), QSize(22, 22));
    EXPECT_EQ(QSize(image->cx, image->cy), QSize(22, 22));
    EXPECT_TRUE(fallback.hasAlphaChannel());
  }
}

TEST_F(MainWindowResources, FrameIconIsTheInstalledProgramIconOrItsBuiltInCopy) {
  const auto* icon = static_cast<const PmImageDef*>(PmFindResource(NULLHANDLE, RT_POINTER, 255));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->themeIcon, "tnpad");
  QImage image;
  ASSERT_TRUE(image.loadFromData(icon->data.data(), int(icon->data.size())));
  EXPECT_EQ(image.size(), QSize(48, 48));
  // A clear corner and a solid centre show that the transparency survived decoding; a plain opaque
  // square would fail here.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
}

}  // namespace
}  // namespace tn
