// Key chords in the container's in-place editor: Alt or Meta with a letter is no typed
// text; a character the keyboard layout makes with AltGr is.
#include <Qt>
#include <string>
#include "container_fixture.h"

namespace {

class ContainerChord : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    cols_ = Columns();
    SetView(CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
    recs_ = Fill({"Bank", "Mail"});
    Show();
  }
  std::vector<PFIELDINFO> cols_;
  std::vector<KeyRec*> recs_;
};

TEST_F(ContainerChord, TheInPlaceEditorTypesNoChordButTheLayoutsCharacters) {
  struct Case {
    const char* what;
    int key;
    const char* text;
    int modifiers;
    bool typed;
  } cases[] = {
      {"Alt+O", Qt::Key_O, "o", Qt::AltModifier, false},
      {"Alt+Shift+Q", Qt::Key_Q, "Q", Qt::AltModifier | Qt::ShiftModifier, false},
      {"Meta+Q", Qt::Key_Q, "q", Qt::MetaModifier, false},
      {"Ctrl+Q", Qt::Key_Q, "q", Qt::ControlModifier, false},
      {"AltGr as X11 has it", Qt::Key_At, "@", Qt::GroupSwitchModifier, true},
      {"AltGr as Ctrl+Alt", 0x20AC, "\xE2\x82\xAC", Qt::ControlModifier | Qt::AltModifier, true},
  };
  ASSERT_TRUE(PmTestClickRecord(cnr_, &recs_[1]->core, cols_[2]));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PmTestPressKey(Qt::Key_F2);
    ASSERT_EQ(EditorText(), "user1");  // all of it selected as the editor opens
    PmTestPressKeyTyping(c.key, c.text, c.modifiers);
    EXPECT_EQ(EditorText(), c.typed ? std::string(c.text) : "user1");
    PmTestPressKey(Qt::Key_Escape);
    ASSERT_EQ(EditorText(), "-");
  }
  EXPECT_STREQ(recs_[1]->User, "user1");
}

}  // namespace
