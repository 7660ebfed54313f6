// The export tool run as a process in a directory of its own, the way an operator runs it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "export_tool.h"
#include "storage/passphrase.h"
#include "runtime/safe_replace.h"
#include "storage/encrypted_keyring.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

namespace fs = std::filesystem;

// The container's content in these tests. It has escaped characters, an empty user and a page
// without records, so that the export must carry all three.
const char* const kKeyRing =
    "<?xml version=\"1.0\"?>\n"
    "<TresnikData>\n"
    "  <Page name=\"Bank\" information=\"accounts\" program=\"\">\n"
    "    <Item description=\"Online banking\" user=\"jan\" password=\"p&amp;ss&lt;1\" "
    "URL=\"https://bank.example\" last_update=\"2026/11/30\" expiry_date=\"2027/01/31\"/>\n"
    "    <Item description=\"Card\" user=\"\" password=\"1234\"/>\n"
    "  </Page>\n"
    "  <Page name=\"Mail\" information=\"\" program=\"\"/>\n"
    "</TresnikData>\n";

// The status stays -1 for a run that ended by a signal, which keeps it apart from the tool's own
// exit codes.
struct Result {
  int status = -1;
  std::string out, err;
};

// Reads up to the end of the pipe, which comes only when no process holds the writing end any
// more; the caller therefore has to close its own copy first.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExportTool : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tn-export-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The expected text is the parsed document written out again, not kKeyRing itself, so the
    // comparison does not depend on how the constant above is laid out.
    document_ = tn::ReadXmlText(kKeyRing, "<Test>");
    expected_ = tn::WriteXmlText(*document_);
  }
  void TearDown() override {
    // A test may have taken write permission from the folder, and without it the files inside
    // could not be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // An export made from this container has to equal expected_, as both come from the same
  // document.
  void SaveContainer(const std::string& passphrase) {
    tn::SaveEncrypted(std::make_unique<tn::TFileStream>((dir_ / "test1.crp").string(), tn::FileMode::Create),
                      passphrase, *document_);
  }

  // Runs the tool in the directory; passphrase goes to TNPAD_PASSPHRASE unless unset,
  // input to its standard input.
  // readerGone: standard error is a pipe nobody reads any more.
  Result Run(std::optional<std::string> passphrase, const std::string& input = "",
             std::vector<std::string> arguments = {}, bool readerGone = false) {
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    // Closed before the fork, so that neither process holds the reading end and a write to
    // standard error finds no reader. The child must then not close the number a second time.
    if (readerGone) close(err[0]);
    const pid_t child = fork();
    if (child == 0) {
      signal(SIGPIPE, SIG_DFL);  // as a shell starts it
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[1]}) close(fd);
      if (!readerGone) close(err[0]);
      // 120 and 121 tell a failure of the test's own preparation from the status 1 the tool gives
      // for its errors.
      if (chdir(dir_.c_str()) != 0) _exit(120);
      alarm(30);  // survives exec: a tool that blocks is ended instead of the suite hanging
      umask(0);   // the key ring's mode must not depend on the umask
      if (passphrase)
        setenv("TNPAD_PASSPHRASE", passphrase->c_str(), 1);
      else
        unsetenv("TNPAD_PASSPHRASE");
      std::vector<char*> argv{const_cast<char*>(TN_EXPORT_TOOL)};
      for (auto& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(TN_EXPORT_TOOL, argv.data());
      _exit(121);
    }
    // While the parent keeps a writing end open, ReadAll below would wait for ever.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty()) {
      // The whole input is written before any output is read. This holds for the short lines used
      // here, which fit into a pipe; a long text could block both sides.
      EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    // Closed for an empty input as well, so that a tool that reads a passphrase meets the end of
    // its input instead of waiting.
    close(in[1]);
    Result result;
    // Standard output is read to its end first, which relies on the error text being short enough
    // to wait in its pipe.
    result.out = ReadAll(out[0]);
    close(out[0]);
    if (!readerGone) {
      result.err = ReadAll(err[0]);
      close(err[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // The order in which a directory is read is not defined; sorting lets the tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A failed run: one line with the error's class and message, a non-zero status, and
  // no file of its own left behind.
  void ExpectFailure(const Result& r, const std::string& firstLinePrefix) {
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(firstLinePrefix, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // A temporary file has a dot before the name, as in ".test1.xml.new.". The export itself,
    // "test1.xml", does not contain that dot and is not taken for one.
    for (const auto& name : Entries()) EXPECT_EQ(name.find(".test1.xml"), std::string::npos) << name;
  }

  fs::path dir_;
  std::unique_ptr<tn::TXMLDocument> document_;
  std::string expected_;
};

// Run sets the umask to 0, so the mode 0600 has to come from the tool and cannot be a gift of the
// environment.
TEST_F(ExportTool, WritesTheKeyRingForTheOwnerOnlyAndSaysNothing) {
  SaveContainer("open sesame");
  const Result r = Run("open sesame");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
  EXPECT_EQ(fs::status(dir_ / "test1.xml").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // And the desktop program can read it as a plain key ring.
  EXPECT_EQ(tn::WriteXmlText(*tn::ReadXmlText(FileText(dir_ / "test1.xml"), "test1.xml")), expected_);
}

// The file starts with other content and mode 0777; both must be gone after the first run, and the
// second run must be able to replace what the first one wrote.
TEST_F(ExportTool, RunTwiceReplacesTheFileWithTheSameContent) {
  SaveContainer("twice");
  std::ofstream(dir_ / "test1.xml") << "an older export";
  fs::permissions(dir_ / "test1.xml", fs::perms::all);
  for (int run = 0; run < 2; ++run) {
    const Result r = Run("twice");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
    EXPECT_EQ(fs::status(dir_ / "test1.xml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // Just these two names: no temporary file stays behind after a success either.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"test1.crp", "test1.xml"}));
}

// Run("") sets the variable to an empty text, while std::nullopt removes it.
TEST_F(ExportTool, EmptyPassphraseIsAPassphrase) {
  SaveContainer("");
  const Result r = Run("");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
}

// The wrong passphrase shows itself as an XML error: what comes out of the decryption cannot be
// read as a document. That happens before an output file appears.
TEST_F(ExportTool, WrongPassphraseCreatesNothing) {
  SaveContainer("right");
  ExpectFailure(Run("wrong"), "EXMLReadError: In <Stream> (line ");
  EXPECT_FALSE(fs::exists(dir_ / "test1.xml"));
}

// The earlier export may only be replaced once the new content is complete, so a run that fails at
// reading must leave every byte of it.
TEST_F(ExportTool, WrongPassphraseLeavesAnEarlierExportAsItWas) {
  SaveContainer("right");
  std::ofstream(dir_ / "test1.xml") << "earlier export";
  ExpectFailure(Run("wrong"), "EXMLReadError: ");
  EXPECT_EQ(FileText(dir_ / "test1.xml"), "earlier export");
}

TEST_F(ExportTool, MissingContainer) {
  const Result r = Run("x");
  ExpectFailure(r, "EFOpenError: Cannot open file test1.crp");
  // The prefix above would allow more text after the file name; this compares the whole line.
  EXPECT_EQ(r.err, "EFOpenError: Cannot open file test1.crp\n");
  EXPECT_TRUE(Entries().empty());
}

// Its error message cannot be read: the tool still ends with its own status, not by SIGPIPE.
TEST_F(ExportTool, AnErrorWithNoReaderOfStandardErrorEndsWithItsStatus) {
  // An end by SIGPIPE would give -1 here, since Run starts the tool with that signal's default
  // action.
  EXPECT_EQ(Run("x", "", {}, true).status, 1);
}

// The three sizes stand on both sides of a border: 15 bytes are too few to be read as a container,
// while 16 can be read but leave nothing for a key ring, which is a different error.
TEST_F(ExportTool, ShortContainers) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "EReadError: Stream read error\n"},
      {15, "EReadError: Stream read error\n"},
      {16, "EKeyRingError: test1.crp holds no key ring: it is empty\n"},
  };
  for (const auto& [size, message] : cases) {
    std::ofstream(dir_ / "test1.crp", std::ios::binary) << std::string(size, 'A');
    const Result r = Run("x");
    ExpectFailure(r, message);
    EXPECT_EQ(r.err, message) << size;
    EXPECT_FALSE(fs::exists(dir_ / "test1.xml")) << size;
  }
}

TEST_F(ExportTool, OutputThatCannotBeWrittenLeavesItAsItWas) {
  SaveContainer("p");
  // A directory where the key ring should go cannot be replaced by a file, even by root.
  fs::create_directory(dir_ / "test1.xml");
  // The file inside keeps the directory from being empty, so that removing it is no way out, and
  // shows afterwards that its content was left alone.
  std::ofstream(dir_ / "test1.xml" / "keep") << "x";
  const Result r = Run("p");
  ExpectFailure(r, "EFCreateError: Cannot create file test1.xml");
  EXPECT_TRUE(fs::is_directory(dir_ / "test1.xml"));
  EXPECT_EQ(FileText(dir_ / "test1.xml" / "keep"), "x");
}

TEST_F(ExportTool, OutputInADirectoryWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes regardless of permissions";
  SaveContainer("p");
  // The folder can still be listed and its container read, but no name can be created in it.
  // TearDown gives the permission back.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ExpectFailure(Run("p"), "EFCreateError: Cannot create file test1.xml");
  EXPECT_FALSE(fs::exists(dir_ / "test1.xml"));
}

// The three inputs cover a second line that is to be ignored, a line end with a carriage return,
// and a line that ends with the input. Each has to yield the same passphrase.
TEST_F(ExportTool, PassphraseFromTheFirstLineOfStandardInput) {
  SaveContainer("piped secret");
  for (const char* input : {"piped secret\nsecond line\n", "piped secret\r\n", "piped secret"}) {
    // Without this, the file of the run before would satisfy the comparison.
    fs::remove(dir_ / "test1.xml");
    const Result r = Run(std::nullopt, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
  }
}

// The right passphrase is in the environment as well, so the argument alone is the reason for the
// refusal. The message has to name the variable to use instead.
TEST_F(ExportTool, RefusesArgumentsSoNoPassphraseLandsInTheProcessList) {
  SaveContainer("p");
  const Result r = Run("p", "", {"p"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("TNPAD_PASSPHRASE"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "test1.xml"));
}

// On a terminal the tool asks, and what is typed does not appear.
TEST_F(ExportTool, PromptsOnTheTerminalWithoutEcho) {
  SaveContainer("typed secret");
  int terminal = -1;
  // A pipe will not do here: forkpty gives the child a terminal as its standard streams, and the
  // parent reads and types at the other end of it.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no pseudo-terminal available";
  if (child == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(120);
    unsetenv("TNPAD_PASSPHRASE");
    execl(TN_EXPORT_TOOL, TN_EXPORT_TOOL, static_cast<char*>(nullptr));
    _exit(121);
  }
  std::string seen;
  // Collects in seen whatever the terminal shows until the wanted text is there, 20 seconds have
  // gone by or the terminal is closed. Text from earlier calls counts too, since the search starts
  // at the beginning of seen.
  auto readUntil = [&](const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{terminal, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(terminal, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
  };
  readUntil("Passphrase: ");
  ASSERT_NE(seen.find("Passphrase: "), std::string::npos) << seen;
  // Echo is switched off before the prompt is complete: wait for it to settle.
  for (int i = 0; i < 200; ++i) {
    // Both ends of a pseudo-terminal share one set of modes, so the parent can see what the tool
    // has switched. The wait is at most 200 times 10 milliseconds, about two seconds.
    termios mode{};
    if (tcgetattr(terminal, &mode) == 0 && !(mode.c_lflag & ECHO)) break;
    usleep(10000);
  }
  const std::string typed = "typed secret\n";
  // Typed any earlier, the passphrase would be echoed by the terminal itself and the check on seen
  // would fail.
  ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  readUntil("\n");
  int status = 0;
  waitpid(child, &status, 0);
  readUntil("~never~");  // whatever else came, until the terminal closed
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  // seen holds everything the terminal showed, so an echo at any moment of the run would be found.
  EXPECT_EQ(seen.find("typed secret"), std::string::npos) << seen;
  EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
}

// Each of the three would do harm if it were simply opened and read: a pipe without a writer
// blocks, /dev/zero never ends and a folder cannot be read. The tool has to look through the link
// at what it leads to.
TEST_F(ExportTool, OnlyARegularFileIsReadAsTheContainer) {
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  for (const char* target : {"pipe", "/dev/zero", "folder"}) {
    SCOPED_TRACE(target);
    // This removes the link of the round before, not what it points to.
    fs::remove(dir_ / "test1.crp");
    fs::create_symlink(target, dir_ / "test1.crp");
    const Result r = Run("p");
    // One message for all three cases, the same as for a container that does not exist.
    EXPECT_EQ(r.err, "EFOpenError: Cannot open file test1.crp\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "test1.xml"));
  }
}

// A rename over the file would need write permission for the folder alone, which the tool has
// here, so the file's own mode has to be looked at. Content and mode 0440 must both stay.
TEST_F(ExportTool, AReadOnlyKeyRingIsNotReplaced) {
  SaveContainer("p");
  std::ofstream(dir_ / "test1.xml") << "kept by its owner";
  fs::permissions(dir_ / "test1.xml", fs::perms::owner_read | fs::perms::group_read);
  const Result r = Run("p");
  ExpectFailure(r, "EFCreateError: Cannot create file test1.xml");
  EXPECT_EQ(r.err, "EFCreateError: Cannot create file test1.xml\n");
  EXPECT_EQ(FileText(dir_ / "test1.xml"), "kept by its owner");
  EXPECT_EQ(fs::status(dir_ / "test1.xml").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
}

// The running tool's own limit, as the kernel reports it, while it waits for a passphrase.
TEST_F(ExportTool, TheRunningToolCannotDumpCore) {
  // The pipe is left open and empty: the tool waits in its read of the passphrase, and its limits
  // can be looked at meanwhile.
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    rlimit open{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &open);  // as after "ulimit -c unlimited"
    if (chdir(dir_.c_str()) != 0) _exit(120);
    unsetenv("TNPAD_PASSPHRASE");
    alarm(30);
    execl(TN_EXPORT_TOOL, "test", static_cast<char*>(nullptr));
    _exit(121);
  }
  close(in[0]);
  std::string line;
  // The tool needs a moment to start and lower its limit, so the file is read again every 10
  // milliseconds, up to 500 times, about five seconds.
  for (int i = 0; i < 500 && line.empty(); ++i) {
    std::ifstream limits("/proc/" + std::to_string(child) + "/limits");
    std::string text;
    // The line shows the soft and the hard limit. Refusing "unlimited" makes sure that a soft
    // limit of 0 under an open hard one does not pass.
    while (std::getline(limits, text))
      if (text.rfind("Max core file size", 0) == 0 && text.find(" 0 ") != std::string::npos &&
          text.find("unlimited") == std::string::npos)
        line = text;
    if (line.empty()) usleep(10000);
  }
  close(in[1]);  // the tool reads an empty passphrase and ends
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(line.empty()) << "the core size limit never became 0";
}

// In a child process of its own, so that what the tool does to its process can be seen.
template <class Body>
int InChild(const fs::path& dir, Body body) {
  // The body runs in a copy of the test's process, so its changes to environment, limits and
  // signals end with it. Its return value becomes the exit status and has to fit into 0 to 255.
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    alarm(30);
    // With _exit the child skips the exit handlers and buffered output it has copied from the test
    // runner.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Unlike Run, this keeps the signal's number, which the tests on stopped and killed writers
  // compare.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Once read, the passphrase is no longer in the environment, nor in the memory that held it.
TEST_F(ExportTool, ThePassphraseLeavesTheEnvironmentOnceRead) {
  const int status = InChild(dir_, [] {
    setenv("TNPAD_PASSPHRASE", "Wint3r-Lake", 1);
    // The address is taken before the variable goes, as there is no way to ask for it later.
    const char* held = std::getenv("TNPAD_PASSPHRASE");
    if (tn::ReadPassphrase() != "Wint3r-Lake") return 1;
    if (std::getenv("TNPAD_PASSPHRASE")) return 2;
    // The length of 11 is that of the passphrase. It is given explicitly because overwritten
    // memory may begin with a zero byte, where an ordinary string would end. The codes 1, 2 and 3
    // tell which step failed.
    return std::string(held, 11).find("Wint3r") == std::string::npos ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
}

// The tool's function is called inside the child instead of being started as a program, because
// the dumpable flag can be asked for only from within the process.
TEST_F(ExportTool, SwitchesCoreDumpsOffForItsProcess) {
  const int status = InChild(dir_, [] {
    rlimit open{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &open);
    setenv("TNPAD_PASSPHRASE", "p", 1);
    const char* argv[] = {"test", nullptr};
    tn::RunExportTool(1, argv);  // fails: there is no test1.crp
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    // The hard limit counts as well: while it is above 0, a process may raise its soft limit
    // again.
    if (limit.rlim_cur != 0 || limit.rlim_max != 0) return 1;
    return prctl(PR_GET_DUMPABLE) == 0 ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
}

// Stopped while it writes, the tool takes its unfinished temporary file with it and ends
// by the signal that stopped it.
TEST_F(ExportTool, AStopSignalWhileWritingRemovesTheTemporaryFile) {
  // There is no container in this test: the writer is called directly, with a body that stops
  // halfway.
  std::ofstream(dir_ / "test1.xml") << "earlier export";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const int status = InChild(dir_, [signal] {
      // The signal is raised inside the writing function, when the temporary file surely exists
      // and is incomplete. No timing is involved.
      tn::ReplaceFileSafely("test1.xml", [signal](tn::TStream& file) {
        file.WriteText("<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"half");
        raise(signal);
      });
      // Reached only if the signal did not end the process; the status 0 then fails the comparison
      // below.
      return 0;
    });
    // SIGTERM has to give 143, SIGINT 130 and SIGHUP 129: the tool cleans up but still ends by the
    // signal, so that its caller can see why.
    EXPECT_EQ(status, 128 + signal);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"test1.xml"}));
    EXPECT_EQ(FileText(dir_ / "test1.xml"), "earlier export");
  }
}

// Killed while it writes (SIGKILL, a power cut), the tool cannot clean up: what it left,
// every password in the clear, goes at its next run.
TEST_F(ExportTool, WhatAKilledRunLeftGoesAtTheNextRun) {
  SaveContainer("open sesame");
  // SIGKILL, signal 9, cannot be caught, so the child ends with 137 and its temporary file stays.
  EXPECT_EQ(InChild(dir_,
                    [] {
                      tn::ReplaceFileSafely("test1.xml", [](tn::TStream& file) {
                        file.WriteText("<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"half");
                        raise(SIGKILL);
                      });
                      return 0;
                    }),
            128 + SIGKILL);
  const std::vector<std::string> left = Entries();
  // The container and the remnant. The remnant sorts first, as a dot comes before a letter, and it
  // must exist here or the last part of the test would prove nothing.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind(".test1.xml.new.", 0), 0u) << left[0];
  const Result r = Run("open sesame");
  EXPECT_EQ(r.status, 0) << r.err;
  // The next run succeeds and has removed a file it did not create itself, known to it by its
  // name.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"test1.crp", "test1.xml"}));
  EXPECT_EQ(FileText(dir_ / "test1.xml"), expected_);
}

}  // namespace
