// Filling, sorting, filtering and first painting a container, each against the bare
// cost of the same work: building the records, std::sort of the record pointers with
// the same comparison, running the same test over them. Every benchmark reports the
// ratio ours / bare; the first paint reports its time, to be compared between sizes.
#include "bench_container.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rec {
  RECORDCORE core;
  PSZ User;
  PSZ Password;
  PSZ Url;
  PSZ Memo;
  PSZ ExpiryDate;
  ULONG ExpireCheck;
};

// The texts the records point at, made once per size, like texts read from a file.
struct Texts {
  std::vector<std::string> desc, user, pass, date;
  explicit Texts(size_t n) {
    std::mt19937 random(42);
    auto word = [&](size_t len) {
      std::string s;
      for (size_t i = 0; i < len; ++i) s += static_cast<char>('a' + random() % 26);
      return s;
    };
    for (size_t i = 0; i < n; ++i) {
      desc.push_back(word(12));
      user.push_back(word(8));
      pass.push_back(word(10));
      date.push_back(std::to_string(2000 + random() % 40) + "/0" + std::to_string(1 + random() % 9) + "/1" +
                     std::to_string(random() % 10));
    }
  }
};

const Texts& TextsFor(size_t n) {
  static std::vector<std::pair<size_t, Texts*>> made;
  for (auto& [size, texts] : made)
    if (size == n) return *texts;
  made.emplace_back(n, new Texts(n));
  return *made.back().second;
}

// A record owns its texts, as the program's records do: it copies them in.
void FillRecord(Rec* r, const Texts& t, size_t i) {
  r->core.pszIcon = strdup(t.desc[i].c_str());
  r->User = strdup(t.user[i].c_str());
  r->Password = strdup(t.pass[i].c_str());
  r->ExpiryDate = strdup(t.date[i].c_str());
  r->ExpireCheck = i % 3 != 0;
}

void FreeTexts(Rec* r) {
  std::free(r->core.pszIcon);
  std::free(r->User);
  std::free(r->Password);
  std::free(r->ExpiryDate);
}

// The comparison and the test are the program's own functions, which the container
// can only call through a pointer; the bare side calls the same functions, not inlined
// into its loop, so both pay the same for them.
__attribute__((noinline)) SHORT ByField(PRECORDCORE a, PRECORDCORE b, PVOID key) {
  const size_t off = *static_cast<size_t*>(key);
  const char* x = *reinterpret_cast<PSZ*>(reinterpret_cast<char*>(a) + off);
  const char* y = *reinterpret_cast<PSZ*>(reinterpret_cast<char*>(b) + off);
  const int c = std::strcmp(x ? x : "", y ? y : "");
  return static_cast<SHORT>(c < 0 ? -1 : c > 0);
}

__attribute__((noinline)) BOOL Expired(PRECORDCORE rec, PVOID today) {
  auto* r = reinterpret_cast<Rec*>(rec);
  return r->ExpireCheck && r->ExpiryDate && std::strcmp(r->ExpiryDate, static_cast<const char*>(today)) <= 0;
}

// Bare: what any program pays to hold these records: one block of records, as the
// container allocates a chain, each record with its own copies of its texts.
struct BareRecords {
  Rec* block = nullptr;
  std::vector<Rec*> recs;
};

BareRecords BareBuild(size_t n) {
  const Texts& t = TextsFor(n);
  BareRecords bare;
  bare.block = static_cast<Rec*>(std::calloc(n, sizeof(Rec)));
  bare.recs.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    FillRecord(&bare.block[i], t, i);
    bare.recs.push_back(&bare.block[i]);
  }
  return bare;
}

void BareFree(BareRecords& bare) {
  for (Rec* r : bare.recs) FreeTexts(r);
  std::free(bare.block);
  bare.recs.clear();
}

// The texts of the container's records; the records go with the window.
void FreeTexts(BenchContainer& cnr) {
  for (auto* r = static_cast<PRECORDCORE>(
           cnr.Send(CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
       r; r = static_cast<PRECORDCORE>(
              cnr.Send(CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
    FreeTexts(reinterpret_cast<Rec*>(r));
}

void Fill(BenchContainer& cnr, size_t n) {
  const Texts& t = TextsFor(n);
  // The program allocates a page's records in one chain of at most 65535 (a USHORT).
  size_t done = 0;
  while (done < n) {
    const size_t chunk = std::min<size_t>(n - done, 0xFFFF);
    auto* r = static_cast<PRECORDCORE>(
        cnr.Send(CM_ALLOCRECORD, MPFROMLONG(sizeof(Rec) - sizeof(RECORDCORE)), MPFROMSHORT(chunk)));
    RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP, 1};
    for (size_t i = 0; i < chunk; ++i, r = r->preccNextRecord) {
      FillRecord(reinterpret_cast<Rec*>(r), t, done + i);
      cnr.Send(CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri));
    }
    done += chunk;
  }
  cnr.Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(benchmark::State& state, double ours, double bare) {
  state.counters["ours_ms"] = benchmark::Counter(ours / static_cast<double>(state.iterations()));
  state.counters["bare_ms"] = benchmark::Counter(bare / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(bare > 0 ? ours / bare : 0);
}

void BM_Fill(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TextsFor(n);
  double ours = 0, bare = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto recs = BareBuild(n);
    benchmark::DoNotOptimize(recs.recs.data());
    auto t1 = Clock::now();
    BareFree(recs);
    BenchContainer cnr;
    auto t2 = Clock::now();
    Fill(cnr, n);
    auto t3 = Clock::now();
    FreeTexts(cnr);
    bare += Ms(t1 - t0);
    ours += Ms(t3 - t2);
    state.SetIterationTime((Ms(t3 - t2)) / 1000.0);
  }
  Report(state, ours, bare);
}

void BM_Sort(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  BenchContainer cnr;
  Fill(cnr, n);
  auto recs = BareBuild(n);
  std::vector<PRECORDCORE> ptrs(n);
  for (size_t i = 0; i < n; ++i) ptrs[i] = &recs.recs[i]->core;
  size_t keys[] = {offsetof(Rec, User), offsetof(Rec, Password)};
  double ours = 0, bare = 0;
  int round = 0;
  for (auto _ : state) {
    size_t* key = &keys[round++ % 2];  // alternate keys, so each sort starts unsorted
    auto t0 = Clock::now();
    cnr.Send(CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(ByField)), MPFROMP(key));
    auto t1 = Clock::now();
    std::sort(ptrs.begin(), ptrs.end(), [&](PRECORDCORE a, PRECORDCORE b) { return ByField(a, b, key) < 0; });
    auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    bare += Ms(t2 - t1);
    state.SetIterationTime(Ms(t1 - t0) / 1000.0);
  }
  BareFree(recs);
  FreeTexts(cnr);
  Report(state, ours, bare);
}

void BM_Filter(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  BenchContainer cnr;
  Fill(cnr, n);
  auto recs = BareBuild(n);
  char today[] = "2020/05/15";
  double ours = 0, bare = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::vector<Rec*> shown;
    for (Rec* r : recs.recs)
      if (Expired(&r->core, today)) shown.push_back(r);
    benchmark::DoNotOptimize(shown.data());
    auto t1 = Clock::now();
    cnr.Send(CM_FILTER, MPFROMP(reinterpret_cast<void*>(Expired)), MPFROMP(today));
    auto t2 = Clock::now();
    bare += Ms(t1 - t0);
    ours += Ms(t2 - t1);
    state.SetIterationTime(Ms(t2 - t1) / 1000.0);
    cnr.Send(CM_FILTER, nullptr, nullptr);  // all shown again for the next round
  }
  BareFree(recs);
  FreeTexts(cnr);
  Report(state, ours, bare);
}

}  // namespace

// The program's columns: icon, description, then texts; split after the description.
void BenchContainer::SetDetailView() {
  auto* f = static_cast<PFIELDINFO>(Send(CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(5), nullptr));
  const ULONG offsets[] = {offsetof(RECORDCORE, hptrIcon), offsetof(RECORDCORE, pszIcon), offsetof(Rec, User),
                           offsetof(Rec, Password), offsetof(Rec, ExpiryDate)};
  const char* titles[] = {"Icon", "Description", "User", "Password", "Expiry Date"};
  PFIELDINFO first = f, description = nullptr;
  for (int i = 0; i < 5; ++i, f = f->pNextFieldInfo) {
    f->flData = (i == 0 ? CFA_BITMAPORICON : CFA_STRING) | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT;
    f->flTitle = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
    f->pTitleData = const_cast<char*>(titles[i]);
    f->offStruct = offsets[i];
    if (i == 1) description = f;
  }
  FIELDINFOINSERT fi{sizeof fi, reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE, 5};
  Send(CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi));
  CNRINFO info{};
  info.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
  info.pFieldInfoLast = description;
  info.xVertSplitbar = 180;
  Send(CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
}

namespace {

// From a filled, not yet shown container to its first picture on the screen.
void BM_FirstPaint(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    BenchContainer cnr;
    cnr.SetDetailView();
    Fill(cnr, n);
    auto t0 = Clock::now();
    cnr.ShowAndPaint();
    auto t1 = Clock::now();
    FreeTexts(cnr);
    total += Ms(t1 - t0);
    state.SetIterationTime(Ms(t1 - t0) / 1000.0);
  }
  state.counters["paint_ms"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
}

// Shown and painted; then the cursor goes to the last record, which scrolls the view
// there, and the view paints again.
void BM_ScrollToEnd(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  BenchContainer cnr;
  cnr.SetDetailView();
  Fill(cnr, n);
  cnr.ShowAndPaint();
  auto* first =
      static_cast<PRECORDCORE>(cnr.Send(CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
  auto* last =
      static_cast<PRECORDCORE>(cnr.Send(CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_LAST, CMA_ITEMORDER)));
  int round = 0;
  for (auto _ : state) {
    PRECORDCORE to = round++ % 2 ? first : last;
    auto t0 = Clock::now();
    cnr.Send(CM_SETRECORDEMPHASIS, MPFROMP(to), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    cnr.ShowAndPaint();
    auto t1 = Clock::now();
    state.SetIterationTime(Ms(t1 - t0) / 1000.0);
  }
  FreeTexts(cnr);
}

BENCHMARK(BM_Fill)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint)->Arg(100)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEnd)->Arg(100)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
