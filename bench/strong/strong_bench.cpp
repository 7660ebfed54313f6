// Opening and saving the 100,000-record key ring in the strong format against the older
// format, in alternation on the same text: each iteration runs one side and then the
// other (the order turning every time), and the ratio strong / older is the median of the
// iterations' ratios. The strong side's key is cached, as in a run after its first
// derivation, whose time and memory are measured on their own.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_key_ring.h"
#include "storage/encrypted_container.h"
#include "storage/encrypted_keyring.h"
#include "storage/key_cache.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100000;
// BenchKeyRing takes the records of one page as its second argument, so 100,000 / 10 gives pages
// of 10,000 records.
constexpr int kPages = 10;
const char* const kPassphrase = "correct horse battery staple";

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Linux counts ru_maxrss in KiB and keeps it as a high-water mark that does not fall when memory
// is freed. A difference of two readings shows only growth past the earlier peak.
long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Fixture {
  std::unique_ptr<tn::TXMLDocument> tree;
  std::string older, strong;
  tn::TKeyCache keys;  // the defaults: 3 passes, 256 MiB
  double derivationSeconds = 0;
  long derivationKiB = 0;

  Fixture() {
    tree = tn::ReadXmlText(BenchKeyRing(kRecords, kRecords / kPages, false), "<bench>");
    // Both containers are sealed from this one text, so the two sides open the same key ring.
    const std::string text = tn::WriteXmlText(*tree);
    tn::TMemoryStream sealed;
    older = SealOlder(text);
    keys.SetPassphrase(kPassphrase);
    // Read just before the derivation, when the peak already includes the tree and the older
    // container. Memory reused from that work does not show as growth.
    const long before = MaxRssKiB();
    const auto start = Clock::now();
    keys.KeyFor(keys.WriteParams());
    derivationSeconds = Since(start);
    derivationKiB = MaxRssKiB() - before;
    tn::WriteStrongContainer(keys, sealed, text.data(), text.size());
    strong = sealed.Bytes();
  }

  // WriteContainer takes over its output stream, so the bytes cannot be read from it afterwards.
  // Keep copies them out in its destructor, which has to run before the return below; the target
  // string is declared first and outlives the stream.
  static std::string SealOlder(const std::string& text) {
    struct Keep : tn::TMemoryStream {
      std::string* out;
      explicit Keep(std::string* o) : out(o) {}
      ~Keep() override { *out = Bytes(); }
    };
    std::string bytes;
    tn::TMemoryStream source(text);
    tn::WriteContainer(tn::StorageCipher(), kPassphrase, std::make_unique<Keep>(&bytes), source);
    return bytes;
  }
};

// Built on the first call. main makes that call before the benchmarks run, which keeps the set-up
// out of their times.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// Takes a copy because nth_element reorders it. Of 21 values it picks index 10, the middle one; an
// even count gives the upper of the two middle values. The list must not be empty.
double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Runs older and strong in alternation and reports both times and the median ratio.
template <typename Older, typename Strong>
void Alternate(benchmark::State& state, Older older, Strong strong) {
  std::vector<double> olderTimes, strongTimes, ratios;
  bool olderFirst = true;
  for (auto _ : state) {
    double o = 0, s = 0;
    for (int side = 0; side < 2; ++side) {
      // With olderFirst true, side 0 runs older and side 1 strong; with it false, side 0 runs
      // strong and side 1 older.
      if ((side == 0) == olderFirst)
        o = older();
      else
        s = strong();
    }
    olderFirst = !olderFirst;
    olderTimes.push_back(o);
    strongTimes.push_back(s);
    ratios.push_back(s / o);
    // The table's time is the sum of both sides; the counters below tell them apart.
    state.SetIterationTime(o + s);
  }
  state.counters["older_ms"] = Median(olderTimes) * 1e3;
  state.counters["strong_ms"] = Median(strongTimes) * 1e3;
  state.counters["strong/older"] = Median(ratios);
}

void BM_KeyDerivation(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    // A new cache each time, since a used one could answer without deriving the key.
    tn::TKeyCache keys;
    keys.SetPassphrase(kPassphrase);
    const auto start = Clock::now();
    keys.KeyFor(keys.WriteParams());
    state.SetIterationTime(Since(start));
  }
  state.counters["memory_MiB"] = tn::kStrongDefaultMemoryKiB / 1024.0;
  state.counters["max_rss_growth_MiB"] = f.derivationKiB / 1024.0;
}

void BM_Open(benchmark::State& state) {
  Fixture& f = TheFixture();
  Alternate(
      state,
      [&] {
        auto source = std::make_unique<tn::TMemoryStream>(f.older);
        const auto start = Clock::now();
        auto tree = tn::LoadEncrypted(std::move(source), kPassphrase);
        // Read while the tree is still alive, so its release is not counted.
        const double seconds = Since(start);
        benchmark::DoNotOptimize(tree.get());
        return seconds;
      },
      [&] {
        auto source = std::make_unique<tn::TMemoryStream>(f.strong);
        const auto start = Clock::now();
        auto tree = tn::LoadStrong(std::move(source), f.keys);
        const double seconds = Since(start);
        benchmark::DoNotOptimize(tree.get());
        return seconds;
      });
}

void BM_Save(benchmark::State& state) {
  Fixture& f = TheFixture();
  Alternate(
      state,
      [&] {
        const auto start = Clock::now();
        // The output stream is made inside the timed part, on both sides alike.
        tn::SaveEncrypted(std::make_unique<tn::TMemoryStream>(), kPassphrase, *f.tree);
        return Since(start);
      },
      [&] {
        const auto start = Clock::now();
        tn::SaveStrong(std::make_unique<tn::TMemoryStream>(), f.keys, *f.tree);
        return Since(start);
      });
}

BENCHMARK(BM_KeyDerivation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Fixture& f = TheFixture();
  // Whole MiB here: a growth of 1,536 KiB prints as 1, while the benchmark's counter shows 1.5.
  std::printf(
      "key derivation (Argon2id, %u passes, %u MiB): %.0f ms, the process's peak memory grew by %ld MiB\n",
      tn::kStrongDefaultOps, tn::kStrongDefaultMemoryKiB / 1024, f.derivationSeconds * 1e3,
      f.derivationKiB / 1024);
  std::printf("files: older %zu bytes, strong %zu bytes\n", f.older.size(), f.strong.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
