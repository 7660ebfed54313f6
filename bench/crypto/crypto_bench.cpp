// SHA-256 and Blowfish-CBC, ours and libcrypto's on the same buffers in one process,
// with the throughput ratios printed at the end.
//   build/bench-crypto/bench/crypto/bench_crypto [--paired_only]
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "crypto/blowfish.h"
#include "crypto/sha256.h"
#include "paired_ratio.h"

// libcrypto's processor flags: word 1 holds CPUID leaf 1 ECX (bit 9 SSSE3, which its AVX and
// SSSE3 code needs), word 2 leaf 7 EBX (bit 29 SHA; bits 3, 5 and 8 BMI1, AVX2 and BMI2,
// which its AVX2 code needs). Without them all, it runs its scalar code.
extern "C" unsigned int OPENSSL_ia32cap_P[4];

namespace {

constexpr unsigned kShaBit = 1u << 29;
constexpr unsigned kAvx2Bits = (1u << 3) | (1u << 5) | (1u << 8);
constexpr unsigned kSsse3Bit = 1u << 9;

// How much of the processor libcrypto may use: the fastest code, its best without the SHA
// extension, and its scalar code (the counterpart of our portable path).
enum class Libcrypto { Fastest, NoShaExtension, Scalar };

std::vector<unsigned char> Data(std::size_t size) {
  std::mt19937 generator(42);
  std::vector<unsigned char> bytes(size);
  for (auto& b : bytes) b = static_cast<unsigned char>(generator());
  return bytes;
}

// Hashes the state's size of data with whichever path is chosen, then goes back to the
// fastest one.
void HashWithChosenPath(benchmark::State& state) {
  const auto data = Data(static_cast<std::size_t>(state.range(0)));
  unsigned char digest[32];
  tn::TSha256 hash;
  for (auto _ : state) {
    hash.Init();
    hash.Update(data.data(), data.size());
    hash.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  tn::TSha256::UseShaExtension(true);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void OurSha256(benchmark::State& state, bool extension) {
  tn::TSha256::UseShaExtension(extension);
  HashWithChosenPath(state);
}

// Restricts libcrypto to a level for its lifetime.
class LibcryptoLevel {
 public:
  explicit LibcryptoLevel(Libcrypto level) : saved1_(OPENSSL_ia32cap_P[1]), saved2_(OPENSSL_ia32cap_P[2]) {
    if (level >= Libcrypto::NoShaExtension) OPENSSL_ia32cap_P[2] &= ~kShaBit;
    if (level >= Libcrypto::Scalar) {
      OPENSSL_ia32cap_P[2] &= ~kAvx2Bits;
      OPENSSL_ia32cap_P[1] &= ~kSsse3Bit;
    }
  }
  ~LibcryptoLevel() {
    OPENSSL_ia32cap_P[1] = saved1_;
    OPENSSL_ia32cap_P[2] = saved2_;
  }
  LibcryptoLevel(const LibcryptoLevel&) = delete;
  LibcryptoLevel& operator=(const LibcryptoLevel&) = delete;

 private:
  unsigned saved1_, saved2_;
};

void LibcryptoSha256(benchmark::State& state, Libcrypto level) {
  const LibcryptoLevel restricted(level);
  const auto data = Data(static_cast<std::size_t>(state.range(0)));
  unsigned char digest[32];
  for (auto _ : state) {
    SHA256(data.data(), data.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

const unsigned char kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const unsigned char kVector[8] = {9, 8, 7, 6, 5, 4, 3, 2};

void OurBlowfishCbc(benchmark::State& state, bool encrypt) {
  auto data = Data(static_cast<std::size_t>(state.range(0)));
  tn::TBlowfish cipher;
  cipher.Init(kKey, 256, kVector);
  cipher.Mode = tn::ChainingMode::CBC;
  for (auto _ : state) {
    cipher.Reset();
    if (encrypt)
      cipher.Encrypt(data.data(), data.data(), data.size());
    else
      cipher.Decrypt(data.data(), data.data(), data.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void LibcryptoBlowfishCbc(benchmark::State& state, bool encrypt) {
  auto data = Data(static_cast<std::size_t>(state.range(0)));
  BF_KEY schedule;
  BF_set_key(&schedule, 32, kKey);
  for (auto _ : state) {
    unsigned char vector[8];
    std::memcpy(vector, kVector, 8);
    BF_cbc_encrypt(data.data(), data.data(), static_cast<long>(data.size()), &schedule, vector,
                   encrypt ? BF_ENCRYPT : BF_DECRYPT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Keeps each run's throughput for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !sawMedian_)
        speed[run.run_name.str()] = run.counters.at("bytes_per_second");
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        sawMedian_ = true;
        speed[run.run_name.str()] = run.counters.at("bytes_per_second");
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> speed;

 private:
  bool sawMedian_ = false;
};

template <class Flag>
void Register(const char* name, void (*fn)(benchmark::State&, Flag), Flag flag) {
  benchmark::RegisterBenchmark(name, fn, flag)->Arg(16 * 1024)->Arg(1024 * 1024)->MinTime(0.3);
}

// Our SHA-256 with a choice of path against libcrypto at a level, in alternation.
void PrintPairedSha256Ratios() {
  const struct {
    const char* label;
    bool extension;
    Libcrypto level;
  } comparisons[] = {
      {"SHA-256 vs fastest", true, Libcrypto::Fastest},
      {"SHA-256 no extension vs generic", false, Libcrypto::NoShaExtension},
      {"SHA-256 no extension vs its scalar", false, Libcrypto::Scalar},
  };
  std::printf("\nSHA-256 measured in alternation (median of 201 pairs of short runs)\n");
  std::printf("%-42s %8s\n", "comparison", "ratio");
  for (const std::size_t size : {std::size_t{16384}, std::size_t{1048576}}) {
    const auto data = Data(size);
    for (const auto& c : comparisons) {
      tn::TSha256::UseShaExtension(c.extension);
      const auto ours = [&] {
        unsigned char digest[32];
        tn::TSha256 hash;
        hash.Init();
        hash.Update(data.data(), data.size());
        hash.Final(digest);
        benchmark::DoNotOptimize(digest);
      };
      const auto reference = [&] {
        const LibcryptoLevel restricted(c.level);
        unsigned char digest[32];
        SHA256(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
      };
      std::printf("%-34s %7zu %8.2f\n", c.label, size, PairedRatio(ours, reference));
    }
    tn::TSha256::UseShaExtension(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  OPENSSL_init_crypto(0, nullptr);
  unsigned char warm[32];
  SHA256(warm, 0, warm);
  const bool libcryptoHasSha = OPENSSL_ia32cap_P[2] & kShaBit;
  tn::TSha256::UseShaExtension(true);
  const bool oursHasSha = tn::TSha256::UsesShaExtension();

  Register("SHA256/ours", OurSha256, true);
  Register("SHA256/ours_portable", OurSha256, false);
  Register("SHA256/libcrypto_fastest", LibcryptoSha256, Libcrypto::Fastest);
  Register("SHA256/libcrypto_generic", LibcryptoSha256, Libcrypto::NoShaExtension);
  Register("SHA256/libcrypto_scalar", LibcryptoSha256, Libcrypto::Scalar);
  Register("BlowfishCBC_encrypt/ours", OurBlowfishCbc, true);
  Register("BlowfishCBC_encrypt/libcrypto", LibcryptoBlowfishCbc, true);
  Register("BlowfishCBC_decrypt/ours", OurBlowfishCbc, false);
  Register("BlowfishCBC_decrypt/libcrypto", LibcryptoBlowfishCbc, false);

  // By default the runs of all benchmarks are interleaved and repeated, and the ratios
  // taken from the medians: the processor's clock drifts over a run of this length.
  // --paired_only skips the separate runs and prints only the SHA-256 ratios measured in
  // alternation, which the default run prints after its own table.
  const bool pairedOnly = argc == 2 && std::strcmp(argv[1], "--paired_only") == 0;
  if (pairedOnly) {
    PrintPairedSha256Ratios();
    return 0;
  }
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5",
              interleaving = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  if (argc == 1)
    arguments.insert(arguments.end(), {repetitions.data(), interleaving.data(), aggregates.data()});
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nSHA extension: used by ours %s, by libcrypto's fastest path %s\n", oursHasSha ? "yes" : "no",
              libcryptoHasSha ? "yes" : "no");
  std::printf("%-42s %10s %14s %8s\n", "comparison", "ours MB/s", "libcrypto MB/s", "ratio");
  const struct {
    const char* label;
    const char* ours;
    const char* reference;
  } comparisons[] = {
      {"SHA-256 vs fastest", "SHA256/ours", "SHA256/libcrypto_fastest"},
      {"SHA-256 vs generic", "SHA256/ours", "SHA256/libcrypto_generic"},
      {"SHA-256 no extension vs generic", "SHA256/ours_portable", "SHA256/libcrypto_generic"},
      {"SHA-256 no extension vs its scalar", "SHA256/ours_portable", "SHA256/libcrypto_scalar"},
      {"Blowfish-CBC encrypt", "BlowfishCBC_encrypt/ours", "BlowfishCBC_encrypt/libcrypto"},
      {"Blowfish-CBC decrypt", "BlowfishCBC_decrypt/ours", "BlowfishCBC_decrypt/libcrypto"},
  };
  for (const char* size : {"16384", "1048576"}) {
    for (const auto& c : comparisons) {
      const auto ours = reporter.speed.find(std::string(c.ours) + "/" + size + "/min_time:0.300");
      const auto ref = reporter.speed.find(std::string(c.reference) + "/" + size + "/min_time:0.300");
      if (ours == reporter.speed.end() || ref == reporter.speed.end()) continue;
      std::printf("%-34s %7s %10.1f %14.1f %8.2f\n", c.label, size, ours->second / 1e6, ref->second / 1e6,
                  ours->second / ref->second);
    }
  }
  if (argc == 1) PrintPairedSha256Ratios();
  benchmark::Shutdown();
  return 0;
}
