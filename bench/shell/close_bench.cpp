// How long tnpad takes to end once told to: started on a key ring of 15 records (one page)
// as a user starts it, left until it is idle, sent SIGTERM, timed until the process is
// gone. The save on the way out (one small file and its backups) is part of the end.
//
// Run from a Release build: build/.../bench/shell/close_bench
// On Qt's offscreen platform unless TN_BENCH_PLATFORM names another (xcb with a DISPLAY,
// for the window manager's desktop).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_key_ring.h"

namespace {

namespace fs = std::filesystem;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The process's CPU time so far, in clock ticks; -1 once it cannot be read.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // After the name: state, then fields 4 to 13, then utime and stime.
  std::size_t at = close + 2;
  for (int field = 3; field < 14 && at != std::string::npos; ++field) at = text.find(' ', at) + 1;
  long utime = 0, stime = 0;
  if (std::sscanf(text.c_str() + at, "%ld %ld", &utime, &stime) != 2) return -1;
  return utime + stime;
}

// Idle: no CPU time used for 200 ms on end (the start-up is over, the loop waits).
bool WaitUntilIdle(pid_t pid) {
  long last = CpuTicks(pid);
  for (int still = 0, tries = 0; tries < 300; ++tries) {
    usleep(20000);
    const long now = CpuTicks(pid);
    if (now < 0) return false;
    still = now == last ? still + 1 : 0;
    last = now;
    if (still >= 10) return true;
  }
  return false;
}

struct End {
  double seconds = 0;  // SIGTERM until the process was gone
  bool ok = false;
};

End OneEnd(const fs::path& dir, const char* platform) {
  End end;
  const fs::path ring = dir / "keys.xml";
  std::ofstream(ring, std::ios::binary) << BenchKeyRing(15, 15, false);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    setenv("QT_QPA_PLATFORM", platform, 1);
    // Qt's chatter about the offscreen platform stays out of the table.
    if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    execl(TN_TNPAD, "tnpad", "keys.xml", static_cast<char*>(nullptr));
    _exit(121);
  }
  if (!WaitUntilIdle(child)) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return end;
  }
  const double asked = Now();
  kill(child, SIGTERM);
  int status = 0;
  const bool reaped = waitpid(child, &status, 0) == child;
  const double gone = Now();
  struct stat st {};
  const bool saved = stat(ring.c_str(), &st) == 0;
  const double written = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
  // Saved on the way out (the file system's clock may run a tick behind the one read here).
  end.ok = reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && saved && written > asked - 0.05;
  end.seconds = gone - asked;
  return end;
}

void BM_EndAfterSigterm(benchmark::State& state) {
  const char* platform = std::getenv("TN_BENCH_PLATFORM");
  if (!platform || !*platform) platform = "offscreen";
  char pattern[] = "/tmp/tn-close-bench-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  double worst = 0;
  for (auto _ : state) {
    const End end = OneEnd(dir, platform);
    if (!end.ok) {
      state.SkipWithError("tnpad did not start, save and end");
      break;
    }
    state.SetIterationTime(end.seconds);
    worst = std::max(worst, end.seconds);
  }
  fs::remove_all(dir);
  state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_EndAfterSigterm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
