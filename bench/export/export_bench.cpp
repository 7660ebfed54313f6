// The export tool on key rings of 10,000, 100,000 and 1,000,000 records, run as a user
// runs it (a process in the container's directory, test1.crp in, test1.xml out, synced),
// against the same decryption and parse by the reference libraries: export_reference,
// libcrypto's Blowfish-CBC and libxml2's parse and release, the work of "openssl enc -d"
// piped into "xmllint --noout" in one process, without the pipe. (openssl's command
// line keys Blowfish with 128 bits; the container's key is the whole 256-bit digest.)
//
// Run from a Release build: build/.../bench/export/export_bench [--paired_only]
// The Google Benchmark table first (skipped with --paired_only), then for each size the
// medians of runs made in alternation (ours, theirs, ours, ...), their ratio, and the
// peak resident memory of each against the file's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_key_ring.h"
#include "runtime/stream.h"
#include "storage/encrypted_container.h"

namespace {

namespace fs = std::filesystem;

const char* const kPassphrase = "correct horse battery staple";

// A directory with test1.crp.
struct Fixture {
  fs::path dir;
  std::uint64_t fileSize = 0;

  explicit Fixture(int records) {
    char pattern[] = "/tmp/tn-export-bench-XXXXXX";
    dir = mkdtemp(pattern);
    {
      tn::TMemoryStream plain(BenchKeyRing(records, 1000, true));
      tn::WriteContainer(
          tn::StorageCipher(), kPassphrase,
          std::make_unique<tn::TFileStream>((dir / "test1.crp").string(), tn::FileMode::Create), plain);
    }
    fileSize = fs::file_size(dir / "test1.crp");
  }
  ~Fixture() { fs::remove_all(dir); }
};

struct Run {
  double seconds = 0;
  long peakKiB = 0;  // of the largest process
  bool ok = false;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits for the process; its success, and its peak resident memory into peakKiB.
bool Reap(pid_t pid, long& peakKiB) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peakKiB = std::max(peakKiB, usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One run of program as a user starts it in the fixture's directory.
Run RunInDirectory(const Fixture& f, const char* program, const char* name) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(f.dir.c_str()) != 0) _exit(120);
    setenv("TNPAD_PASSPHRASE", kPassphrase, 1);
    execl(program, name, static_cast<char*>(nullptr));
    _exit(121);
  }
  run.ok = Reap(child, run.peakKiB);
  run.seconds = Since(start);
  return run;
}

Run RunTool(const Fixture& f) { return RunInDirectory(f, TN_EXPORT_TOOL, "test"); }
Run RunReference(const Fixture& f) { return RunInDirectory(f, TN_EXPORT_REFERENCE, "export_reference"); }

const Fixture& FixtureFor(int records) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[records];
  if (!f) f = std::make_unique<Fixture>(records);
  return *f;
}

template <Run (*Side)(const Fixture&)>
void BM_Side(benchmark::State& state) {
  const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  long peak = 0;
  for (auto _ : state) {
    const Run run = Side(f);
    if (!run.ok) state.SkipWithError("the run failed");
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["file_MB"] = static_cast<double>(f.fileSize) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.fileSize));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_TEMPLATE(BM_Side, RunTool)->Name("ExportTool")->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Side, RunReference)->Name("LibcryptoAndLibxml2")->Apply(Sizes);

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void PairedSummary() {
  std::printf("\nIn alternation (medians):\n");
  std::printf("%9s %9s %10s %10s %9s %9s %10s %9s %10s %10s\n", "records", "file MB", "tool ms", "ref ms",
              "tool/ref", "peak MB", "peak/file", "ref/file", "us/record", "B/record");
  for (const int records : {10000, 100000, 1000000}) {
    const Fixture& f = FixtureFor(records);
    const int pairs = records >= 1000000 ? 5 : 15;
    std::vector<double> ours, theirs, ratios, peaks, referencePeaks;
    for (int i = 0; i < pairs; ++i) {
      const Run a = RunTool(f);
      const Run b = RunReference(f);
      if (!a.ok || !b.ok) {
        std::printf("%9d a run failed\n", records);
        return;
      }
      ours.push_back(a.seconds);
      theirs.push_back(b.seconds);
      ratios.push_back(a.seconds / b.seconds);
      peaks.push_back(static_cast<double>(a.peakKiB) * 1024.0);
      referencePeaks.push_back(static_cast<double>(b.peakKiB) * 1024.0);
    }
    const double peak = Median(peaks);
    const double size = static_cast<double>(f.fileSize);
    std::printf("%9d %9.1f %10.1f %10.1f %9.3f %9.1f %10.2f %9.2f %10.3f %10.0f\n", records, size / 1e6,
                Median(ours) * 1e3, Median(theirs) * 1e3, Median(ratios), peak / 1048576.0, peak / size,
                Median(referencePeaks) / size, Median(ours) * 1e6 / records, peak / records);
  }
  std::printf("Goals at 100,000 records: tool/ref at most 0.6; peak/file at most 4.\n");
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
  if (!pairedOnly) benchmark::RunSpecifiedBenchmarks();
  PairedSummary();
  benchmark::Shutdown();
  return 0;
}
