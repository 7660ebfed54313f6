// Standard error piped into a reader that has gone (a pager closed, a terminal gone): the
// program's messages there fail quietly, and the key ring is still saved.
#include <signal.h>
#include <unistd.h>

#include "e2e_fixture.h"

namespace tn::e2e {
namespace {

class BrokenPipe : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    signal(SIGPIPE, SIG_DFL);  // as a shell starts the program
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // the reader is gone
    savedError_ = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
  }
  void TearDown() override {
    dup2(savedError_, 2);
    close(savedError_);
    ProgramRun::TearDown();
  }
  int savedError_ = -1;
};

TEST_F(BrokenPipe, AMessageOnStandardErrorNeitherEndsTheProgramNorLosesTheKeyRing) {
  WriteFile(Path("family.xml"), FamilyKeyRing("tn-no-such-program"));
  const int rc = Run({"family.xml"}, [&] {
    Select(0, "Post office");
    Press(263);  // "Execute program": "cannot be started" goes to standard error
    AcceptNextRecordDialog();
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 291));  // a change: "~Record" / "~New"
    ASSERT_TRUE(PmTestChooseMenuItem(Frame(), 264));  // "E~xit..."
  });
  EXPECT_EQ(rc, 0);
  const std::string saved = FileText(Path("family.xml"));
  std::size_t items = 0;
  for (std::size_t at = saved.find("<Item "); at != std::string::npos; at = saved.find("<Item ", at + 1)) ++items;
  EXPECT_EQ(items, 6u);  // the five, and the new one
}

}  // namespace
}  // namespace tn::e2e
