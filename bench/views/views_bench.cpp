// Opening and saving an encrypted key ring of 100,000 records in 10 pages through the page
// views, against the export tool's own work on the same file.
//
// Open: ours reads, decrypts and parses the file, fills the ten pages and paints the
// window once (what a user waits for after choosing the file); the export tool's side
// reads, decrypts and parses the same file into a tree (LoadEncrypted). Each run is a
// process of its own, so that its peak resident memory is its own.
// Save: ours builds the tree from the filled pages and saves it encrypted, backups
// included; the other side writes an already built equal tree to an encrypted container
// and makes it durable with one fsync, as ours must: a save not on the disk is no save,
// and without it the comparison would set a flush to the disk against the page cache.
//
// Run from a Release build: build/.../bench/views/views_bench [--paired_only]
// The Google Benchmark table first (skipped with --paired_only), then medians of runs
// made in alternation (ours, theirs, ours, ...) and their ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_key_ring.h"
#include "document/record_fields.h"
#include "kit/kit.h"
#include "pm/testing.h"
#include "resources/resources.h"
#include "runtime/stream.h"
#include "storage/encrypted_container.h"
#include "storage/encrypted_keyring.h"
#include "views/views.h"
#include "xml/xml_write.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100000;
constexpr int kPages = 10;
const char* const kPassphrase = "correct horse battery staple";

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Fixture {
  fs::path dir;
  fs::path file;
  std::uint64_t fileSize = 0;
  Fixture() {
    char pattern[] = "/tmp/tn-views-bench-XXXXXX";
    dir = mkdtemp(pattern);
    file = dir / "keys.crp";
    tn::TMemoryStream plain(BenchKeyRing(kRecords, kRecords / kPages, false));
    tn::WriteContainer(tn::StorageCipher(), kPassphrase,
                       std::make_unique<tn::TFileStream>(file.string(), tn::FileMode::Create), plain);
    fileSize = fs::file_size(file);
  }
  ~Fixture() { fs::remove_all(dir); }
};

const Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The program's windows around a page manager, as start-up makes them.
struct Program {
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0;
  std::unique_ptr<tn::TnPageManegerClass> pages;

  static MRESULT EXPENTRY MainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return CallPreviousProc(hwnd, msg, mp1, mp2);
  }
  Program() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    RegisterKitClasses(hab);
    tn::RegisterResources();
    tn::SetupRecordFieldDefaults();
    static const CellDef main = {CELL_SIDEBYSIDE,
                                 nullptr,
                                 "Key ring",
                                 FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU,
                                 255,
                                 &tn::NotebookDef,
                                 nullptr,
                                 nullptr,
                                 MainProc,
                                 0};
    frame = CreateCell(0, HWND_DESKTOP, &main);
    WinSetWindowPos(frame, 0, 40, 40, 760, 500, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    pages = std::make_unique<tn::TnPageManegerClass>(FindWindowById(frame, tn::NotebookId));
    pages->Frame = frame;
    tn::PageManager = pages.get();
    pages->Document.Encrypted = true;
    pages->Document.SetPassphrase(kPassphrase);
    pages->AddBlankPage(tn::PageCellDef);
    PmTestPumpUntilIdle();
  }
  ~Program() {
    pages.reset();
    WinDestroyWindow(frame);
    PmTestPumpUntilIdle();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  // Loads the file into the pages and paints the window once.
  bool Open(const std::string& file) {
    if (!pages->LoadPages(tn::PageCellDef, file)) return false;
    PmTestWidgetOf(frame)->grab();
    return pages->Pages.size() == static_cast<std::size_t>(kPages);
  }
};

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Run {
  double seconds = 0;
  long peakKiB = 0;      // of the process
  long baselineKiB = 0;  // before the file was touched
  bool ok = false;
};

// Runs work in a child process; the child reports its time and memory through a pipe.
template <typename Work>
Run InChild(Work work) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Run run = work();
    run.peakKiB = PeakKiB();
    if (write(fds[1], &run, sizeof run) != sizeof run) _exit(2);
    _exit(run.ok ? 0 : 1);
  }
  close(fds[1]);
  Run run;
  const bool got = read(fds[0], &run, sizeof run) == sizeof run;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.ok = got && run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

Run OpenOurs() {
  return InChild([] {
    Run run;
    Program program;
    run.baselineKiB = PeakKiB();
    const auto start = Clock::now();
    run.ok = program.Open(TheFixture().file.string());
    run.seconds = Since(start);
    return run;
  });
}

Run OpenExportTool() {
  return InChild([] {
    Run run;
    run.baselineKiB = PeakKiB();
    const auto start = Clock::now();
    auto tree = tn::LoadEncrypted(
        std::make_unique<tn::TFileStream>(TheFixture().file.string(), tn::FileMode::OpenRead), kPassphrase);
    run.ok = tree != nullptr;
    run.seconds = Since(start);
    return run;
  });
}

// Saving: one program with its pages filled, and a tree equal to what they build.
struct SaveSides {
  Program program;
  std::unique_ptr<tn::TXMLDocument> tree;
  std::string ourFile;
  std::string theirFile;
  SaveSides() {
    program.Open(TheFixture().file.string());
    ourFile = (TheFixture().dir / "ours.crp").string();
    theirFile = (TheFixture().dir / "theirs.crp").string();
    program.pages->Document.AssignFileName(ourFile);
    tree = tn::LoadEncrypted(
        std::make_unique<tn::TFileStream>(TheFixture().file.string(), tn::FileMode::OpenRead), kPassphrase);
  }
  // Of the last SaveOurs: the tree built from the pages, and released after the save.
  double buildSeconds = 0;
  double freeSeconds = 0;
  Clock::time_point freeStart;
  double SaveOurs() {
    tn::TnXMLDocClass& document = program.pages->Document;
    const auto start = Clock::now();
    document.PrepareSave();
    program.pages->BuildDocument();
    buildSeconds = Since(start);
    program.pages->SaveIfPopulated();
    freeStart = Clock::now();
    document.FreeTree();
    freeSeconds = Since(freeStart);
    return Since(start);
  }
  double SaveTheirs() {
    const auto start = Clock::now();
    tn::SaveEncrypted(std::make_unique<tn::TFileStream>(theirFile, tn::FileMode::Create), kPassphrase, *tree);
    // fsync works on the file, whichever descriptor names it.
    const int fd = ::open(theirFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) std::abort();
    ::close(fd);
    return Since(start);
  }
};

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_OpenOurs(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = OpenOurs();
    if (!run.ok) state.SkipWithError("the open failed");
    state.SetIterationTime(run.seconds);
    state.counters["peak_MB"] = run.peakKiB / 1024.0;
  }
}
void BM_OpenExportTool(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = OpenExportTool();
    if (!run.ok) state.SkipWithError("the load failed");
    state.SetIterationTime(run.seconds);
    state.counters["peak_MB"] = run.peakKiB / 1024.0;
  }
}
BENCHMARK(BM_OpenOurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenExportTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PairedSummary() {
  const Fixture& f = TheFixture();
  std::printf("\n%d records in %d pages, file %.1f MB; medians of runs in alternation:\n", kRecords, kPages,
              f.fileSize / 1e6);
  std::vector<double> ours, theirs, ratios, peaks, theirPeaks, growth, theirGrowth;
  for (int i = 0; i < 7; ++i) {
    const Run a = OpenOurs();
    const Run b = OpenExportTool();
    if (!a.ok || !b.ok) {
      std::printf("an open failed\n");
      return;
    }
    ours.push_back(a.seconds);
    theirs.push_back(b.seconds);
    ratios.push_back(a.seconds / b.seconds);
    peaks.push_back(a.peakKiB / 1024.0);
    theirPeaks.push_back(b.peakKiB / 1024.0);
    growth.push_back((a.peakKiB - a.baselineKiB) / 1024.0);
    theirGrowth.push_back((b.peakKiB - b.baselineKiB) / 1024.0);
  }
  std::printf("open:  ours %.0f ms, export tool's read+parse %.0f ms, ratio %.2f (goal at most 2.0)\n",
              Median(ours) * 1e3, Median(theirs) * 1e3, Median(ratios));
  std::printf("peak:  ours %.1f MB, export tool's %.1f MB, ratio %.2f (goal at most 2.0)\n", Median(peaks),
              Median(theirPeaks), Median(peaks) / Median(theirPeaks));
  std::printf("       above each process's start: ours %.1f MB, export tool's %.1f MB, ratio %.2f\n",
              Median(growth), Median(theirGrowth), Median(growth) / Median(theirGrowth));

  SaveSides sides;
  std::vector<double> saveOurs, saveTheirs, saveRatios, builds, frees;
  for (int i = 0; i < 15; ++i) {
    const double a = sides.SaveOurs();
    builds.push_back(sides.buildSeconds);
    frees.push_back(sides.freeSeconds);
    const double b = sides.SaveTheirs();
    saveOurs.push_back(a);
    saveTheirs.push_back(b);
    saveRatios.push_back(a / b);
  }
  std::printf(
      "save:  ours %.0f ms, writing the built tree and syncing it %.0f ms, ratio %.2f (pairs %.2f-%.2f; goal "
      "at most 1.5)\n",
      Median(saveOurs) * 1e3, Median(saveTheirs) * 1e3, Median(saveRatios),
      *std::min_element(saveRatios.begin(), saveRatios.end()),
      *std::max_element(saveRatios.begin(), saveRatios.end()));
  std::printf(
      "       of ours, building the tree from the pages %.0f ms, the document's save (backups, a\n"
      "       temporary file flushed to the disk, then put in place) %.0f ms, releasing the tree %.0f ms\n",
      Median(builds) * 1e3, (Median(saveOurs) - Median(builds) - Median(frees)) * 1e3, Median(frees) * 1e3);
  // Both sides wrote the same key ring.
  const auto ours1 = tn::LoadEncrypted(
      std::make_unique<tn::TFileStream>(sides.ourFile, tn::FileMode::OpenRead), kPassphrase);
  std::printf("       our file holds %s\n", ours1 && tn::WriteXmlText(*ours1) == tn::WriteXmlText(*sides.tree)
                                                ? "the same key ring"
                                                : "ANOTHER KEY RING");
}

}  // namespace

int main(int argc, char** argv) {
  bool pairedOnly = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paired_only") == 0)
      pairedOnly = true;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TheFixture();
  if (!pairedOnly) benchmark::RunSpecifiedBenchmarks();
  PairedSummary();
  benchmark::Shutdown();
  return 0;
}
