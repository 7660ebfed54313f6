// Typing into the search field of the real program on a plain key ring of 100,000 records
// in 10 pages: the time from the key to the first results in the list, painted.
//
// FirstKey types "7" into the empty field (a third of the records match; the first of
// them are shown, the rest follow in chunks, outside the measured time). NextKey types
// "1" after "user471" (eleven match). Focus is the search field's preparation when it
// takes the focus (Ctrl+F or a click): the index of every record's folded texts.
//
// Run from a Release build on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/release/bench/find/find_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_key_ring.h"
#include "pm/testing.h"
#include "resources/command_ids.h"
#include "shell/tnpad.h"
#include "views/page_manager.h"

namespace {

namespace fs = std::filesystem;

HWND Field() { return WinWindowFromID(tn::PageManager->Frame, tn::ids::SearchField); }
HWND List() { return WinWindowFromID(tn::PageManager->Frame, tn::ids::ResultList); }
QWindow* Window() { return PmTestWidgetOf(tn::PageManager->Frame)->windowHandle(); }

// The field emptied and the focus elsewhere, then back in it: the search starts afresh.
void Prepare(const std::string& typed) {
  PmTestSetText(Field(), "");
  WinSetFocus(HWND_DESKTOP, tn::PageManager->CurrentPage()->CnrWindow);
  PmTestPumpUntilIdle();
  WinSetFocus(HWND_DESKTOP, Field());
  if (!typed.empty()) PmTestTypeText(typed);
  PmTestPumpUntilIdle();
}

// One key and the list painted with what it shows then; what follows is not waited for.
void TypeKey(benchmark::State& state, const std::string& before, Qt::Key key) {
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(before);
    state.ResumeTiming();
    QTest::keyClick(Window(), key);
    PmTestWidgetOf(List())->repaint();
    state.PauseTiming();
    CNRINFO info{};
    info.cb = sizeof info;
    WinSendMsg(List(), CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    state.counters["shown_at_once"] = static_cast<double>(info.cRecords);
    PmTestPumpUntilIdle();
    WinSendMsg(List(), CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    state.counters["found"] = static_cast<double>(info.cRecords);
    state.ResumeTiming();
  }
}

void Focus(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PmTestSetText(Field(), "");
    WinSetFocus(HWND_DESKTOP, tn::PageManager->CurrentPage()->CnrWindow);
    PmTestPumpUntilIdle();
    state.ResumeTiming();
    WinSetFocus(HWND_DESKTOP, Field());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/tn-find-bench-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const fs::path file = dir / "keys.xml";
  std::ofstream(file, std::ios::binary) << BenchKeyRing(100000, 10000, false);
  std::string program = "tnpad", name = file.string();
  char* args[] = {program.data(), name.data(), nullptr};
  PmTestRunMain([&] { return tn::TnpadMain(2, args); },
                [] {
                  benchmark::RegisterBenchmark("FirstKey", TypeKey, std::string(), Qt::Key_7)
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(20);
                  benchmark::RegisterBenchmark("NextKey", TypeKey, std::string("user471"), Qt::Key_1)
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(20);
                  benchmark::RegisterBenchmark("Focus", Focus)->Unit(benchmark::kMillisecond)->Iterations(10);
                  benchmark::RunSpecifiedBenchmarks();
                });
  fs::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
