// Record Configuration's Generate button and the strength shown under its password.
#include "resources/command_ids.h"
#include "dialogs/record_dialog.h"
#include "dialogs_fixture.h"
#include "document/record_icon.h"

namespace {

namespace ids = tn::ids;

// Both tests open the record dialog on the fixture's block_, whose password starts as "password",
// and open the generator from inside it. The generator's answer is queued within the outer
// callback, before Generate is pressed, because that press runs the second dialog to its end.
// Texts are read as the dialog goes along and compared once Run has returned.
class RecordGenerateTest : public DialogsTest {
 protected:
  void TearDown() override {
    WinDestroyPointer(block_.IconHandle);
    DialogsTest::TearDown();
  }
  ULONG Run() { return tn::RunRecordDialog(client_, block_); }

  // Built anew for each test, since GoogleTest creates a fixture object per test; TearDown
  // destroys its icon.
  tn::RecordDialogBlock block_ = [] {
    tn::RecordDialogBlock b;
    b.IconHandle = tn::DefaultRecordIcon();
    b.Description = "Mail";
    b.Password = "password";
    return b;
  }();
};

// Generate, Use: the password is in the field and OK takes it; the word follows the field.
TEST_F(RecordGenerateTest, GeneratedPasswordGoesIntoTheFieldAndTheStrengthFollows) {
  std::string generated, firstWord, typedWord, generatedWord, emptyWord;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    firstWord = ItemText(dlg, ids::RecStrengthWord);
    PmTestSetText(WinWindowFromID(dlg, tn::PasswordField), "Tr0ub4dor&3");
    typedWord = ItemText(dlg, ids::RecStrengthWord);
    // Empties the field first, so the word read after Generate can only come from the new
    // password. An empty field shows no word at all.
    PmTestSetText(WinWindowFromID(dlg, tn::PasswordField), "");
    emptyWord = ItemText(dlg, ids::RecStrengthWord);
    PmTestAnswerNextDialog(ids::GeneratorDialog, [&](HWND gen) {
      generated = ItemText(gen, ids::GenResult);
      Press(gen, DID_OK);
    });
    Press(dlg, ids::RecGenerateButton);
    generatedWord = ItemText(dlg, ids::RecStrengthWord);
    EXPECT_TRUE(PmTestGrabPng(dlg, PmTestScreenshotPath("dialogs_record_generated.png")));
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(firstWord, "poor");
  EXPECT_EQ(typedWord, "weak");
  EXPECT_EQ(emptyWord, "");
  EXPECT_EQ(generatedWord, "excellent");
  // The generator is accepted with its defaults untouched, which give 24 characters.
  EXPECT_EQ(generated.size(), 24u);
  EXPECT_EQ(block_.Password, generated);
}

TEST_F(RecordGenerateTest, CancelledGeneratorLeavesThePassword) {
  std::string field;
  PmTestAnswerNextDialog(tn::RecordDialogId, [&](HWND dlg) {
    PmTestAnswerNextDialog(ids::GeneratorDialog, [](HWND gen) { PmTestPressButton(WinWindowFromID(gen, DID_CANCEL)); });
    Press(dlg, ids::RecGenerateButton);
    // Read before OK, so the field and the returned block are checked separately.
    field = ItemText(dlg, tn::PasswordField);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(field, "password");
  EXPECT_EQ(block_.Password, "password");
}

}  // namespace
