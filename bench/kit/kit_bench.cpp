// The cost of a cell's layout with docked toolbars, and what it allocates: the kit lays out
// inside the frame's WM_FORMATFRAME and must allocate nothing there. Run from a Release
// build (see bench/CMakeLists.txt); it sets the offscreen platform itself.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>
#include "kit/kit.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

MRESULT EXPENTRY PaneProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const CellDef kA = {CELL_CONTROL, "Bench.Pane", "", WS_VISIBLE, 1, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kB = {CELL_CONTROL, "Bench.Pane", "", WS_VISIBLE, 2, nullptr, nullptr, nullptr, nullptr, 0};
const CellDef kInner = {CELL_STACKED | CELL_BAR, nullptr, "", 0, 3, &kA, &kB, nullptr, nullptr, 0};
const CellDef kMain = {CELL_SIDEBYSIDE | CELL_BAR | CELL_SPLIT(3),
                       nullptr,
                       "Bench",
                       FCF_TITLEBAR | FCF_SIZEBORDER,
                       10,
                       &kA,
                       &kInner,
                       nullptr,
                       nullptr,
                       0};
const ULONG kButtons[] = {301, 302, TBID_SEPARATOR, 303, 304, 0};

struct Window {
  Window() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    RegisterKitClasses(hab);
    WinRegisterClass(hab, "Bench.Pane", PaneProc, 0, 8);
    frame = CreateCell(0, HWND_DESKTOP, &kMain);
    ToolbarDef top{TB_HINTS | TB_TOP, 20, kButtons}, left{TB_LEFT | TB_VERTICAL, 21, kButtons};
    AttachToolbar(frame, &top);
    AttachToolbar(frame, &left);
    WinSetWindowPos(frame, 0, 50, 50, 600, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  }
  ~Window() {
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  HAB hab;
  HMQ hmq;
  HWND frame;
};

// The layout itself: the positions the frame would apply, computed into its array.
void BM_CellFormatFrame(benchmark::State& state) {
  Window w;
  LONG count = LONGFROMMR(WinSendMsg(w.frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
  std::vector<SWP> swp(count + 1);
  RECTL client;
  long before = g_allocations.load();
  for (auto _ : state) {
    LONG n = LONGFROMMR(WinSendMsg(w.frame, WM_FORMATFRAME, swp.data(), &client));
    benchmark::DoNotOptimize(n);
  }
  state.counters["allocations_per_layout"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CellFormatFrame);

// The whole of WM_UPDATEFRAME: the layout and the window layer placing every window.
void BM_CellUpdateFrame(benchmark::State& state) {
  Window w;
  for (auto _ : state) WinSendMsg(w.frame, WM_UPDATEFRAME, nullptr, nullptr);
}
BENCHMARK(BM_CellUpdateFrame);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
