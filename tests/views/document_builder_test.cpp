// Saving: the pages built into a key ring tree and written, back to the bytes they came from.
#include <QImage>

#include "storage/keyring_files.h"
#include "storage/schema.h"
#include "runtime/stream.h"
#include "storage/encrypted_container.h"
#include "storage/encrypted_keyring.h"
#include "views_fixture.h"
#include "wipe_watch.h"
#include "xml/xml_write.h"

namespace {

// Loads a file into the pages, builds the tree and saves it over the file.
void LoadAndSave(tn::TnPageManegerClass& pm, const std::string& path) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller still runs
  // its own checks on whatever the file and the pages hold by then.
  ASSERT_TRUE(pm.LoadPages(tn::PageCellDef, path));
  // The order matters: PrepareSave comes before the build, BuildDocument makes the tree from the
  // pages, and SaveIfPopulated needs that tree, so it is freed last.
  ASSERT_TRUE(pm.Document.PrepareSave());
  pm.BuildDocument();
  ASSERT_TRUE(pm.SaveIfPopulated());
  pm.Document.FreeTree();
}

}  // namespace

// The Item leaves out password, URL and serial_number, so the first save differs from the input by
// exactly three "----" attributes. The second save starts from that result and must reproduce it.
TEST_F(ViewsTest, TheExampleKeyRingComesBackByteForByteWithItsPlaceholders) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  std::filesystem::create_directories(dir_ / "ICONS");
  const std::string icon = (dir_ / "ICONS" / "MAIL.ICO").string();
  // The format is named because Qt would otherwise choose it from the suffix, which here is ICO.
  ASSERT_TRUE(image.save(QString::fromStdString(icon), "PNG"));
  const std::string head =
      "<?xml version=\"1.0\"?>\n"
      "<TresnikData>\n"
      "  <Page name=\"Mail\" info=\"Mail accounts\">\n"
      "    <Style Application=\"\">\n"
      "      <ColumnStyle>\n"
      "        <Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n"
      "        <Column name=\"password\" order=\"4\" disp=\"TRUE\"/>\n"
      "        <Column name=\"URL\" order=\"5\" disp=\"TRUE\"/>\n"
      "        <Column name=\"serial_number\" order=\"6\" disp=\"FALSE\"/>\n"
      "        <Column name=\"memo\" order=\"7\" disp=\"FALSE\"/>\n"
      "        <Column name=\"last_update\" order=\"8\" disp=\"TRUE\"/>\n"
      "        <Column name=\"expiry_date\" order=\"9\" disp=\"TRUE\"/>\n"
      "      </ColumnStyle>\n"
      "    </Style>\n";
  const std::string tail = "  </Page>\n</TresnikData>\n";
  // The icon path goes into the XML as it stands, so the test directory's path must hold no
  // character that XML would escape.
  const std::string example =
      head + "    <Item icon=\"" + icon +
      "\" description=\"Mail\" user=\"user1\" memo=\"Home &amp; work\" "
      "last_update=\"2006/01/31\" expiry_date=\"2006/12/31\" ExpireCheck=\"FALSE\"/>\n" +
      tail;
  // The texts the file leaves out come back as the placeholder.
  const std::string expected = head + "    <Item icon=\"" + icon +
                               "\" description=\"Mail\" user=\"user1\" password=\"----\" URL=\"----\" "
                               "serial_number=\"----\" memo=\"Home &amp; work\" last_update=\"2006/01/31\" "
                               "expiry_date=\"2006/12/31\" ExpireCheck=\"FALSE\"/>\n" +
                               tail;
  const std::string path = WriteFile("example.xml", example);
  LoadAndSave(*pm_, path);
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(pm_->Document.Tree, nullptr);

  // Loaded again into fresh pages and saved, nothing changes any more.
  pm_->CloseAllPages();
  LoadAndSave(*pm_, path);
  EXPECT_EQ(ReadFile(path), expected);
  // Backup 1 is the file as it was just before the latest save. After the first save that would
  // have been the example without placeholders; after the second it equals the expected text.
  EXPECT_EQ(ReadFile(tn::BackupFileName(path, 1)), expected);
}

TEST_F(ViewsTest, AKeyRingWithEveryFieldAReorderedLayoutAndForeignBytesComesBackByteForByte) {
  const std::string columns =
      "      <ColumnStyle>\n"
      "        <Column name=\"memo\" order=\"3\" disp=\"TRUE\"/>\n"
      "        <Column name=\"user\" order=\"4\" disp=\"FALSE\"/>\n"
      "        <Column name=\"expiry_date\" order=\"5\" disp=\"TRUE\"/>\n"
      "        <Column name=\"password\" order=\"6\" disp=\"FALSE\"/>\n"
      "        <Column name=\"URL\" order=\"7\" disp=\"TRUE\"/>\n"
      "        <Column name=\"last_update\" order=\"8\" disp=\"TRUE\"/>\n"
      "        <Column name=\"serial_number\" order=\"9\" disp=\"FALSE\"/>\n"
      "      </ColumnStyle>\n";
  // The info literal is split after \xDF because a hex escape takes in every hex digit that
  // follows, and the "e" would become part of it. These single bytes are not valid UTF-8 and must
  // pass through unchanged, as must the bare ">" beside the escaped "&" and quotes, and the two
  // leading blanks of the serial number.
  std::string first =
      PageText("Caf\xE9",
               "Stra\xDF"
               "e \xFF",
               {"description=\"M\xFCnchen\" user=\"j\xF6rg\" password=\"p\xE4ss > &amp; &quot;q&quot;\" "
                "URL=\"https://example.org/?a=1&amp;b=2\" serial_number=\"  SN-1\" memo=\"line one\" "
                "last_update=\"2025/02/28\" expiry_date=\"2030/01/01\" ExpireCheck=\"FALSE\"",
                "description=\"plain\" user=\"u\" password=\"p\" URL=\"----\" serial_number=\"----\" "
                "memo=\"----\" last_update=\"2026/12/01\" expiry_date=\"2026/12/31\""},
               "/usr/bin/firefox");
  // The range runs from the indentation of ColumnStyle up to that of the closing Style tag, so it
  // includes the last line break. The replacement therefore has to end with a line break too.
  const std::size_t from = first.find("      <ColumnStyle>");
  const std::size_t to = first.find("    </Style>");
  first.replace(from, to - from, columns);
  // Two pages of one name, and a page whose records all went: written too.
  const std::string text =
      KeyRingText({first,
                   PageText("Twin", "",
                            {"description=\"t\" user=\"----\" password=\"----\" URL=\"----\" "
                             "serial_number=\"----\" memo=\"----\" last_update=\"2026/01/01\" "
                             "expiry_date=\"2026/01/01\""}),
                   PageText("Twin", "empty", {})});
  const std::string path = WriteFile("every.crp.xml", text);
  LoadAndSave(*pm_, path);
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_EQ(Page(0).Application, "/usr/bin/firefox");
  // Shown counts columns from 0, one less than the order in the file: memo has order 3 here, so it
  // is column 2, where the default layout has user.
  EXPECT_EQ(Shown(Page(0), 0, 2), "line one");
}

TEST_F(ViewsTest, OnlyPopulatedPagesAreWrittenAndEachFieldLosesItsTrailingBlanks) {
  // The first page stays blank; the second is a new page with records of edited texts.
  tn::ContainerClass* second = pm_->AddBlankPage(tn::PageCellDef);
  ASSERT_NE(second, nullptr);
  second->SetupDetailView();
  tn::KeyRecord* record = second->NewRecord();
  ASSERT_NE(record, nullptr);
  struct Case {
    int field;
    const char* text;  // none: no text at all
    const char* written;
  };
  // Blanks and control characters go from the end only: field 2 loses its last four characters but
  // keeps its two leading blanks, while fields 1 and 5 have nothing left and lose their attribute.
  // A stored "----" is written like any other text, but a missing text is not turned into one.
  const Case cases[] = {
      {1, " ", nullptr},  // a new record's blank icon path
      {2, "  lead and trail \t\r\n", "  lead and trail"},
      {3, nullptr, nullptr},
      {4, "----", "----"},
      {5, "\x01\x02", nullptr},
      {6, "a b", "a b"},
      {7, "memo\n", "memo"},
  };
  for (const Case& c : cases) {
    // The slot is a reference to the record's own pointer, so assigning the copy changes the
    // record itself.
    PSZ& slot = tn::FieldText(*record, c.field);
    slot = tn::CopyText(slot, c.text);
  }
  record->ExpireCheck = 1;
  pm_->Document.FileName = (dir_ / "built.xml").string();
  ASSERT_TRUE(pm_->Document.PrepareSave());
  pm_->BuildDocument();
  const tn::TDOMElement* page = pm_->Document.FirstPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetAttribute("name"), "Blank");
  // With no sibling, the tree has one page: the untouched first page was skipped.
  EXPECT_EQ(page->NextSibling(), nullptr);
  const auto* item = static_cast<const tn::TDOMElement*>(page->FindChildNamed(tn::schema::Item));
  ASSERT_NE(item, nullptr);
  for (const Case& c : cases) {
    const std::string name(tn::FieldAttributeName(c.field));
    // GetAttribute gives an empty text for an attribute that is absent, so this cannot tell absent
    // from empty. The searches in the written XML below settle that for icon and user.
    EXPECT_EQ(item->GetAttribute(name), c.written ? c.written : "") << name;
  }
  const std::string written = tn::WriteXmlText(*pm_->Document.Tree);
  // A set ExpireCheck is the default and is left out; only FALSE is written.
  EXPECT_EQ(written.find("ExpireCheck"), std::string::npos);
  EXPECT_EQ(written.find(" icon="), std::string::npos);
  EXPECT_EQ(written.find(" user="), std::string::npos);
  // A page never configured has the default layout.
  EXPECT_NE(
      written.find("<Column name=\"user\" order=\"3\" disp=\"TRUE\"/>\n        <Column name=\"password\" "
                   "order=\"4\" disp=\"TRUE\"/>"),
      std::string::npos);
  // The page and item pointers lead into this tree and must not be used after this.
  pm_->Document.FreeTree();

  // A populated page whose records all went is still written, without Items.
  WinSendMsg(second->CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(record->Core()),
             MPFROM2SHORT(TRUE, CRA_SELECTED));
  // Taking the counts here clears what earlier steps freed, so only the deletion is measured.
  TakeFreedTexts();
  std::size_t texts = 0;
  // The comma keeps the watch and the count under one condition, so a field without text adds to
  // neither. The texts must be watched before the removal, while the record's pointers are still
  // valid.
  for (int f = 1; f <= 9; ++f)
    if (PCSZ text = tn::FieldText(*record, f)) WatchFreedText(text), ++texts;
  second->RemoveSelectedRecord();
  EXPECT_TRUE(second->Records().empty());
  // The deleted record's texts are wiped as they go.
  const FreedTexts freed = TakeFreedTexts();
  EXPECT_EQ(freed.freed, texts);
  EXPECT_EQ(freed.notWiped, 0u);
  ASSERT_TRUE(pm_->Document.PrepareSave());
  pm_->BuildDocument();
  page = pm_->Document.FirstPage();
  ASSERT_NE(page, nullptr);
  // The layout is still written, which shows that the page counts as populated even with no
  // records left.
  EXPECT_NE(page->FindChildNamed(tn::schema::Style), nullptr);
  EXPECT_EQ(page->FindChildNamed(tn::schema::Item), nullptr);
  pm_->Document.FreeTree();
}

TEST_F(ViewsTest, AnEncryptedKeyRingLoadsIntoPagesAndIsSavedEncryptedAsItCame) {
  // Every text field is given, so no placeholder is added and the saved text can be compared
  // whole.
  const std::string text =
      KeyRingText({PageText("Mail", "",
                            {"description=\"Web\" user=\"ann\" password=\"pw\" URL=\"----\" "
                             "serial_number=\"----\" memo=\"----\" last_update=\"2026/01/01\" "
                             "expiry_date=\"2027/01/01\""})});
  const std::string path = (dir_ / "keys.crp").string();
  {
    tn::TMemoryStream plain(text);
    tn::WriteContainer(tn::StorageCipher(), "secret",
                       std::make_unique<tn::TFileStream>(path, tn::FileMode::Create), plain);
  }
  // Both settings have to be in place before the load, and the save in the same helper uses them
  // again.
  pm_->Document.Encrypted = true;
  pm_->Document.SetPassphrase("secret");
  LoadAndSave(*pm_, path);
  EXPECT_EQ(Texts(Page(0), 4), (std::vector<std::string>{"pw"}));
  // Finding the first five characters anywhere but at position 0, or not at all, passes.
  EXPECT_NE(ReadFile(path).find(text.substr(0, 5)), 0u);  // not plain text
  // The file is decrypted here without the pages, so the comparison tests what was really stored.
  auto back = tn::LoadEncrypted(std::make_unique<tn::TFileStream>(path, tn::FileMode::OpenRead), "secret");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(tn::WriteXmlText(*back), text);
}
