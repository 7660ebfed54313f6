// Saving: backups, the fallback file, permissions, and that a failed save leaves the key
// ring and its backups as they were.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "storage/keyring_files.h"
#include "storage/save_stream_hook.h"
#include "file_calls.h"
#include "full_disk.h"
#include "keyring_fixture.h"

namespace tn {
namespace {

using testing_support::FailSavesOf;
using testing_support::FileText;
using testing_support::kCannotCreateText;
using testing_support::KeyRingDirectory;
using testing_support::PermissionBits;
using testing_support::TDiskFullStream;
using testing_support::WriteFile;

// Saves a document under normal and failing conditions and checks what is left in the directory:
// the key ring, its numbered backups, the fallback NOW-WORK and hidden temporary files. The tests
// run in the plain, legacy and strong formats. SaveVersion builds, saves and drops a tree, and
// VersionOf reads a stored file back with the same document. Failures come from hooks and switches
// that live outside the document, so a test has to take them back before later saves can succeed.
class KeyRingSave : public KeyRingDirectory, public ::testing::WithParamInterface<KeyRingFormat> {
 protected:
  void SetUp() override {
    KeyRingDirectory::SetUp();
    doc_.Encrypted = GetParam() != KeyRingFormat::Plain;
    if (doc_.Encrypted) doc_.EncryptedFormat = GetParam();
    CheapenKeyDerivation(doc_);
    doc_.SetPassphrase("correct horse");
    // The extension plays no part: an encrypted key ring under ".xml" is a container.
    doc_.FileName = Path("keys.xml");
  }
  // An assertion may end a test before its own reset, so the hook is removed here as well and
  // cannot reach the tests that follow.
  void TearDown() override {
    SetSaveStreamHook(nullptr);
    KeyRingDirectory::TearDown();
  }
  // The result is held while the tree is freed, on success and failure alike. Each call therefore
  // builds its tree anew, and doc_ carries over only its name, settings and keys.
  bool SaveVersion(const std::string& version) {
    SetVersion(doc_, version);
    const bool saved = doc_.Save();
    doc_.FreeTree();
    return saved;
  }
  TnXMLDocClass doc_;
};

TEST_P(KeyRingSave, FirstSaveMakesNoBackupAndLoadsBack) {
  SetVersion(doc_, "v1");
  const std::string text = WriteXmlText(*doc_.Tree);
  ASSERT_TRUE(doc_.Save());
  EXPECT_EQ(Listing(), std::vector<std::string>{"keys.xml"});
  const std::string stored = FileText(Path("keys.xml"));
  if (GetParam() == KeyRingFormat::Strong) {
    EXPECT_EQ(FormatOfBytes(stored.data(), stored.size()), KeyRingFormat::Strong);
    // The strong format adds a header and a tag to the text but no padding.
    EXPECT_EQ(stored.size(), kStrongHeaderSize + text.size() + kStrongTagSize);
    EXPECT_EQ(stored.find("user1"), std::string::npos);
  } else if (doc_.Encrypted) {
    // The older container puts 16 bytes before the text and does not pad it: 1000 bytes of text
    // make a file of 1016.
    EXPECT_EQ(stored.size(), 16 + text.size());
    EXPECT_EQ(stored.find("user1"), std::string::npos);
  } else {
    EXPECT_EQ(stored, text);
  }
  TnXMLDocClass reader;
  // EncryptedFormat is not set on the reader, so loading has to find the format from the file.
  reader.Encrypted = doc_.Encrypted;
  reader.SetPassphrase(doc_.Keys().Passphrase());
  ASSERT_TRUE(reader.Load(Path("keys.xml")));
  EXPECT_EQ(WriteXmlText(*reader.Tree), text);
  EXPECT_EQ(reader.GetFileName(), Path("keys.xml"));
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});
}

TEST_P(KeyRingSave, SixSavesKeepTheLastFiveVersionsNewestFirst) {
  for (int v = 1; v <= 6; ++v) ASSERT_TRUE(SaveVersion("v" + std::to_string(v)));
  EXPECT_EQ(VersionOf(doc_, Path("keys.xml")), "v6");
  // Backup g holds the version g saves back: after v6, BK1 has v5 and BK4 has v2, while v1 has
  // dropped out.
  for (int g = 1; g <= 4; ++g)
    EXPECT_EQ(VersionOf(doc_, Path("keys.BK" + std::to_string(g))), "v" + std::to_string(6 - g));
  EXPECT_EQ(Listing(),
            (std::vector<std::string>{"keys.BK1", "keys.BK2", "keys.BK3", "keys.BK4", "keys.xml"}));
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});
}

TEST_P(KeyRingSave, TheFirstBackupIsNamedAfterTheNameWithoutItsLastExtension) {
  // Only the last extension goes, so keys.2026.crp keeps its .2026, and the dot that begins .keys
  // counts as part of the name. The three backup names differ, so the cases do not disturb each
  // other.
  const struct {
    const char* name;
    const char* backup;
  } cases[] = {
      {"keys", "keys.BK1"},
      {"keys.2026.crp", "keys.2026.BK1"},
      {".keys", ".keys.BK1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc_.FileName = Path(c.name);
    ASSERT_TRUE(SaveVersion("old"));
    ASSERT_TRUE(SaveVersion("new"));
    EXPECT_EQ(VersionOf(doc_, Path(c.backup)), "old");
    EXPECT_EQ(VersionOf(doc_, Path(c.name)), "new");
  }
}

TEST_P(KeyRingSave, FilesAreForTheOwnerOnlyWhateverTheUmask) {
  // With a umask of 0 the system takes no permission bits away, so 0600 has to come from the save
  // itself. The umask belongs to the whole process and is put back before the checks.
  const mode_t previous = ::umask(0);
  ASSERT_TRUE(SaveVersion("v1"));
  ASSERT_TRUE(SaveVersion("v2"));
  // A directory that does not exist sends this save to NOW-WORK, so the fallback's permissions are
  // checked as well.
  doc_.FileName = Path("missing/keys.xml");
  EXPECT_FALSE(SaveVersion("v3"));
  ::umask(previous);
  for (const char* name : {"keys.xml", "keys.BK1", "NOW-WORK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PermissionBits(Path(name)), 0600u);
  }
}

TEST_P(KeyRingSave, AMissingDirectoryGivesNowWorkInTheCurrentDirectory) {
  doc_.FileName = Path("missing/keys.xml");
  EXPECT_FALSE(SaveVersion("v1"));
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{kCannotCreateText});
  EXPECT_EQ(Listing(), std::vector<std::string>{"NOW-WORK"});
  EXPECT_EQ(VersionOf(doc_, Path("NOW-WORK")), "v1");  // written the way the run writes
  EXPECT_EQ(doc_.GetFileName(), Path("missing/keys.xml"));
}

TEST_P(KeyRingSave, WithoutAFileNameTheTreeGoesToNowWork) {
  doc_.FileName.clear();
  // With no name, NOW-WORK is the regular place to save and the result is true; after a failed
  // save to a named file the same fallback gives false.
  EXPECT_TRUE(SaveVersion("v1"));
  EXPECT_TRUE(SaveVersion("v2"));  // replaced, no backups
  EXPECT_EQ(Listing(), std::vector<std::string>{"NOW-WORK"});
  EXPECT_EQ(VersionOf(doc_, Path("NOW-WORK")), "v2");
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{});  // no message without a name
}

// A save that breaks off at any point leaves the key ring and its backups byte for byte
// as they were, puts the new version into NOW-WORK and leaves no temporary file behind.
TEST_P(KeyRingSave, ASaveThatFailsHalfWayChangesNoKeyRingFile) {
  ASSERT_TRUE(SaveVersion("v1"));
  ASSERT_TRUE(SaveVersion("v2"));
  const std::string current = FileText(Path("keys.xml")), backup = FileText(Path("keys.BK1"));
  // The budget is how many bytes are taken before writing fails. 16 and 17 lie at the point where
  // the older container's text begins, and the current size less one breaks off close to the end,
  // since "broken" is longer than "v2".
  const struct {
    std::int64_t budget;
    bool lie;
  } cases[] = {
      {0, false},
      {1, false},
      {8, false},
      {16, false},
      {17, false},
      {100, false},
      {static_cast<std::int64_t>(current.size()) - 1, false},
      {50, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "budget " << c.budget << (c.lie ? " (lying)" : ""));
    FailSavesOf({"keys.xml"}, c.budget, c.lie);
    EXPECT_FALSE(SaveVersion("broken"));
    EXPECT_FALSE(doc_.LastSaveWroteNothing());  // NOW-WORK holds it
    SetSaveStreamHook(nullptr);
    EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{kCannotCreateText});
    EXPECT_EQ(FileText(Path("keys.xml")), current);
    EXPECT_EQ(FileText(Path("keys.BK1")), backup);
    EXPECT_EQ(VersionOf(doc_, Path("keys.xml")), "v2");
    EXPECT_EQ(VersionOf(doc_, Path("NOW-WORK")), "broken");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"NOW-WORK", "keys.BK1", "keys.xml"}));
    // Removed so that the next case cannot pass on the NOW-WORK of this one.
    std::filesystem::remove(Path("NOW-WORK"));
  }
  // Eight failed attempts have moved nothing: v3 takes the name, v2 becomes BK1 and v1 becomes
  // BK2.
  ASSERT_TRUE(SaveVersion("v3"));  // and the next good save rotates as usual
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK2")), "v1");
}

TEST_P(KeyRingSave, WhenNowWorkFailsTooNothingChangesAndTheSaveSaysSo) {
  ASSERT_TRUE(SaveVersion("v1"));
  const std::string current = FileText(Path("keys.xml"));
  FailSavesOf({"keys.xml", "NOW-WORK"}, 10);
  EXPECT_FALSE(SaveVersion("broken"));
  // A false result from Save does not tell whether NOW-WORK holds the data; this flag does.
  EXPECT_TRUE(doc_.LastSaveWroteNothing());
  EXPECT_EQ(FileText(Path("keys.xml")), current);
  EXPECT_EQ(Listing(), std::vector<std::string>{"keys.xml"});
  const std::vector<std::string> boxes = TakeErrorBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], kCannotCreateText);
  EXPECT_EQ(boxes[1], "The key ring could not be saved, not even as NOW-WORK in\n" + dir_.string() +
                          "\n\nStream write error\n\nNothing was written; the key ring is still open.");
}

TEST_P(KeyRingSave, SavingThroughASymbolicLinkReplacesTheFileItPointsTo) {
  std::filesystem::create_directory(Path("real"));
  std::filesystem::create_symlink("real/keys.xml", Path("link.xml"));
  doc_.FileName = Path("link.xml");
  ASSERT_TRUE(SaveVersion("v1"));
  ASSERT_TRUE(SaveVersion("v2"));
  // Renaming onto the link's own name would replace the link, so the save must work on the
  // target's path, and the backup stands beside the target under the target's name.
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.xml")));
  EXPECT_EQ(VersionOf(doc_, Path("link.xml")), "v2");
  EXPECT_EQ(VersionOf(doc_, Path("real/keys.BK1")), "v1");
}

TEST_P(KeyRingSave, ExistingBackupsRotateOnlyOnceTheKeyRingExists) {
  WriteFile(Path("keys.BK1"), "old first backup");
  // With BK2 and BK3 absent the chain has a gap. The second save moves BK1 to BK2 and stops there:
  // a backup is pushed on only by the one before it, so BK4 stays.
  WriteFile(Path("keys.BK4"), "oldest, to be dropped");
  ASSERT_TRUE(SaveVersion("v1"));  // no N yet: the backups stay where they are
  EXPECT_EQ(FileText(Path("keys.BK1")), "old first backup");
  ASSERT_TRUE(SaveVersion("v2"));
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK1")), "v1");
  EXPECT_EQ(FileText(Path("keys.BK2")), "old first backup");
  EXPECT_EQ(FileText(Path("keys.BK4")), "oldest, to be dropped");  // BK3 did not exist
}

// lstat looks at the name itself and not at a link's target. Equal inode numbers on one file
// system mean the same file; 0 stands for a failed call.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The new version is on the disk before it replaces the key ring, and its name is on the
// disk after; the key ring is there after every step, and the previous version becomes
// the first backup as the very same file.
TEST_P(KeyRingSave, TheNewFileIsSyncedBeforeItsRenameAndTheDirectoryAfter) {
  ASSERT_TRUE(SaveVersion("v1"));
  ASSERT_TRUE(SaveVersion("v2"));
  const ino_t previous = InodeOf(Path("keys.xml"));
  file_calls::Record(Path("keys.xml"));
  ASSERT_TRUE(SaveVersion("v3"));
  const std::vector<file_calls::Call> calls = file_calls::Stop();
  EXPECT_FALSE(file_calls::WatchedWentMissing());
  const std::string temporaryStart = Path(".keys.xml.");
  // calls.size() stands for "not found", as it is greater than any index.
  std::size_t renamed = calls.size(), fileSynced = calls.size(), directorySynced = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const file_calls::Call& call = calls[i];
    if (call.name == "rename" && call.to == Path("keys.xml") && StartsWith(call.path, temporaryStart))
      renamed = i;
    if (call.name == "fsync" && StartsWith(call.path, temporaryStart) && fileSynced == calls.size())
      fileSynced = i;
    // Directory syncs before the rename do not count: until the rename is seen, renamed equals
    // calls.size() and cannot be less than i.
    if (call.name == "fsync" && call.path == dir_.string() && renamed < i && directorySynced == calls.size())
      directorySynced = i;
  }
  // Checked first and fatal, because the next comparison could pass without a rename: with 12
  // calls and a sync at 5, 5 is less than 12.
  ASSERT_LT(renamed, calls.size()) << "no rename onto the key ring";
  EXPECT_LT(fileSynced, renamed);
  EXPECT_LT(directorySynced, calls.size());
  EXPECT_EQ(InodeOf(Path("keys.BK1")), previous);
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK1")), "v2");
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK2")), "v1");
}

// When the last step fails, a generation of backups is not lost on every attempt.
TEST_P(KeyRingSave, ARenameThatFailsLeavesTheKeyRingAndEveryBackupAsTheyWere) {
  // Four saves leave BK4 free, so a rotation done too early would show as a new file in the
  // listing.
  for (int v = 1; v <= 4; ++v) ASSERT_TRUE(SaveVersion("v" + std::to_string(v)));
  const std::vector<std::string> names{"keys.BK1", "keys.BK2", "keys.BK3", "keys.xml"};
  std::vector<std::string> before;
  for (const auto& name : names) before.push_back(FileText(Path(name)));
  file_calls::FailRenamesOnto(Path("keys.xml"));
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_FALSE(SaveVersion("broken"));
    EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{kCannotCreateText});
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(FileText(Path(names[i])), before[i]) << names[i];
    std::vector<std::string> expected{"NOW-WORK"};
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(Listing(), expected);
    EXPECT_EQ(VersionOf(doc_, Path("NOW-WORK")), "broken");
  }
  file_calls::FailRenamesOnto("");
  ASSERT_TRUE(SaveVersion("v5"));
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK1")), "v4");
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK4")), "v1");
}

TEST_P(KeyRingSave, WhereTheFileSystemCannotLinkTheBackupIsACopy) {
  ASSERT_TRUE(SaveVersion("v1"));
  // A wider mode on the source shows that the copy gets 0600 by itself and does not take the mode
  // over.
  ASSERT_EQ(::chmod(Path("keys.xml").c_str(), 0644), 0);
  const std::string previous = FileText(Path("keys.xml"));
  const ino_t previousInode = InodeOf(Path("keys.xml"));
  file_calls::FailLinks(true);
  file_calls::Record(Path("keys.xml"));
  // The result is kept so that both switches are off before an assertion can end the test.
  const bool saved = SaveVersion("v2");
  file_calls::Stop();
  file_calls::FailLinks(false);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(file_calls::WatchedWentMissing());
  EXPECT_EQ(FileText(Path("keys.BK1")), previous);
  EXPECT_NE(InodeOf(Path("keys.BK1")), previousInode);
  EXPECT_EQ(PermissionBits(Path("keys.BK1")), 0600u);
  EXPECT_EQ(VersionOf(doc_, Path("keys.xml")), "v2");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"keys.BK1", "keys.xml"}));
}

TEST_P(KeyRingSave, ABackupIsForTheOwnerOnlyWhateverTheKeyRingWas) {
  ASSERT_TRUE(SaveVersion("v1"));
  // A linked backup is the old file itself and would bring its 0644 along, so the save has to
  // narrow the mode.
  ASSERT_EQ(::chmod(Path("keys.xml").c_str(), 0644), 0);
  ASSERT_TRUE(SaveVersion("v2"));
  EXPECT_EQ(PermissionBits(Path("keys.BK1")), 0600u);
  EXPECT_EQ(PermissionBits(Path("keys.xml")), 0600u);
  EXPECT_EQ(VersionOf(doc_, Path("keys.BK1")), "v1");
}

// Whoever can write to the directory swaps the new temporary file for a link to a file
// of their choice while the save runs: the key ring does not land there, and the link
// does not take the key ring's place.
TEST_P(KeyRingSave, ATemporaryFileSwappedForALinkIsNotFollowed) {
  ASSERT_TRUE(SaveVersion("v1"));
  const std::string current = FileText(Path("keys.xml"));
  WriteFile(Path("victim"), "victim");
  ::chmod(Path("victim").c_str(), 0666);
  // The hook runs while the temporary file exists and its stream is open. That stream still writes
  // to the removed file, so the data misses the victim; before the rename the save must then
  // notice that the name no longer leads to the file it wrote.
  SetSaveStreamHook([this](const std::string& fileName, TStream& file) -> std::unique_ptr<TStream> {
    if (fileName == Path("keys.xml")) {
      for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (StartsWith(name, ".keys.xml.")) {
          std::filesystem::remove(entry.path());
          std::filesystem::create_symlink(Path("victim"), entry.path());
        }
      }
    }
    // The hook has to return a stream; a budget this large lets the writes through, for keys.xml
    // and NOW-WORK alike.
    return std::make_unique<TDiskFullStream>(file, INT64_MAX, false);
  });
  EXPECT_FALSE(SaveVersion("v2"));
  SetSaveStreamHook(nullptr);
  EXPECT_EQ(TakeErrorBoxes(), std::vector<std::string>{kCannotCreateText});
  EXPECT_EQ(FileText(Path("victim")), "victim");
  EXPECT_FALSE(std::filesystem::is_symlink(Path("keys.xml")));
  EXPECT_EQ(FileText(Path("keys.xml")), current);
  EXPECT_EQ(VersionOf(doc_, Path("NOW-WORK")), "v2");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"NOW-WORK", "keys.xml", "victim"}));
}

// A save killed half-way (SIGKILL, a power cut) leaves part of the key ring in a hidden
// file; the next open of the key ring, or the next save, removes it.
TEST_P(KeyRingSave, WhatAKilledSaveLeftGoesAtTheNextOpenOrSave) {
  ASSERT_TRUE(SaveVersion("v1"));
  for (const bool byOpen : {true, false}) {
    SCOPED_TRACE(byOpen ? "open" : "save");
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(20);
      SetSaveStreamHook([](const std::string&, TStream& file) -> std::unique_ptr<TStream> {
        struct TKilledMidWay : TDiskFullStream {
          using TDiskFullStream::TDiskFullStream;
          std::size_t Write(const void* buffer, std::size_t count) override {
            TDiskFullStream::Write(buffer, count);
            ::kill(::getpid(), SIGKILL);
            return count;
          }
        };
        return std::make_unique<TKilledMidWay>(file, INT64_MAX, false);
      });
      // If the save ends without being killed, _exit leaves the child at once, so it does not run
      // the remaining tests a second time, and the status check below fails.
      SaveVersion("v2");
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Accepts only SIGKILL, so neither the alarm nor a normal exit passes for the planned end.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto hidden = [this] {
      std::vector<std::string> names = Listing();
      names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n[0] != '.'; }),
                  names.end());
      return names;
    };
    const std::vector<std::string> left = hidden();
    ASSERT_EQ(left.size(), 1u);
    // The temporary name carries the writer's process number: a child numbered 4711 leaves a name
    // that starts with .keys.xml.new.4711 and a dot.
    EXPECT_EQ(left[0].rfind(".keys.xml.new." + std::to_string(child) + ".", 0), 0u) << left[0];
    if (byOpen) {
      EXPECT_EQ(VersionOf(doc_, Path("keys.xml")), "v1");
    } else {
      ASSERT_TRUE(SaveVersion("v3"));
    }
    EXPECT_EQ(hidden(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, KeyRingSave,
                         ::testing::Values(KeyRingFormat::Plain, KeyRingFormat::Legacy,
                                           KeyRingFormat::Strong),
                         [](const auto& info) {
                           // These become the endings of the test names, which must be unique and
                           // free of spaces; the legacy format goes by Encrypted.
                           return info.param == KeyRingFormat::Plain    ? "Plain"
                                  : info.param == KeyRingFormat::Legacy ? "Encrypted"
                                                                        : "Strong";
                         });

}  // namespace
}  // namespace tn
