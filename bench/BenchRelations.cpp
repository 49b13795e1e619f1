// The person page, the pedigree chart and a followed link on the
// 900,000-person file (300 copies of royal92.ged, as bench/load-benchmark.sh
// makes it): each must appear within a few milliseconds for any person,
// since none of them visits more than the records the person leads to.
//
// The file is build/bench-data/royal-x300.ged beside the bench's build
// folder, or FERNLOW_BENCH_LARGE_FILE; make it with
//   bench/make-large.sh 300 build/bench-data/royal-x300.ged

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ZQDescendants.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQHeadlessViewer.h"
#include "ZQPedigree.h"
#include "ZQPersonPage.h"
#include "platform/ZQLog.h"

namespace {

std::string largeFilePath() {
  if (const char* path = std::getenv("FERNLOW_BENCH_LARGE_FILE")) return path;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return (exe.parent_path().parent_path() / "bench-data" / "royal-x300.ged").string();
}

// The viewer with the large file open, made once for every case.
ZQHeadlessViewer* largeViewer() {
  static std::unique_ptr<ZQHeadlessViewer> viewer = [] {
    const std::string path = largeFilePath();
    if (!std::filesystem::exists(path)) return std::unique_ptr<ZQHeadlessViewer>();
    static std::FILE* null = std::fopen("/dev/null", "w");
    ZQLog::setOutput(null, ZQLog::Style::Stamped);
    auto opened = std::make_unique<ZQHeadlessViewer>();
    opened->controller.applicationOpenFile(fromUtf8(path));
    return opened;
  }();
  return viewer.get();
}

// Persons spread over the whole file, a different one each iteration.
const ZQGedcomIndiRecord& personNumber(const ZQGedcomRecordSet& set, int64_t iteration) {
  const auto& persons = set.indiRecords();
  return *persons[static_cast<size_t>((iteration * 7919) % static_cast<int64_t>(persons.size()))];
}

#define NEEDS_LARGE_FILE(viewer)                                                            \
  if (!(viewer)) {                                                                          \
    state.SkipWithError(("no " + largeFilePath() + ": run bench/make-large.sh 300").c_str()); \
    return;                                                                                 \
  }

void BM_PersonPage(benchmark::State& state) {
  ZQHeadlessViewer* viewer = largeViewer();
  NEEDS_LARGE_FILE(viewer);
  const ZQGedcomRecordSet& set = *viewer->controller.gedcomRecords();
  int64_t iteration = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ZQPersonPage::of(set, personNumber(set, iteration++)));
}

void BM_Pedigree(benchmark::State& state) {
  ZQHeadlessViewer* viewer = largeViewer();
  NEEDS_LARGE_FILE(viewer);
  const ZQGedcomRecordSet& set = *viewer->controller.gedcomRecords();
  const auto generations = static_cast<int32_t>(state.range(0));
  int64_t iteration = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ZQPedigree::ancestorsOf(set, personNumber(set, iteration++), generations));
}

void BM_Descendants(benchmark::State& state) {
  ZQHeadlessViewer* viewer = largeViewer();
  NEEDS_LARGE_FILE(viewer);
  const ZQGedcomRecordSet& set = *viewer->controller.gedcomRecords();
  int64_t iteration = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ZQDescendants::of(set, personNumber(set, iteration++)));
}

// What the window does for a click on a person link: the table row, the
// outline, the page and the chart of four generations and two below.
void BM_ShowPerson(benchmark::State& state) {
  ZQHeadlessViewer* viewer = largeViewer();
  NEEDS_LARGE_FILE(viewer);
  ZQFernlowController& controller = viewer->controller;
  const ZQGedcomRecordSet& set = *controller.gedcomRecords();
  int64_t iteration = 0;
  for (auto _ : state) controller.showRecord(ZQText(*personNumber(set, iteration++).key()));
}

// A double click on a person's FAMS or FAMC line: the family in the outline.
void BM_FollowLink(benchmark::State& state) {
  ZQHeadlessViewer* viewer = largeViewer();
  NEEDS_LARGE_FILE(viewer);
  ZQFernlowController& controller = viewer->controller;
  const ZQGedcomRecordSet& set = *controller.gedcomRecords();
  int64_t iteration = 0;
  int64_t followed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    controller.showRecord(ZQText(*personNumber(set, iteration++).key()));
    const ZQNode* link = nullptr;
    const ZQNode* top = controller.outlineViewChildOfItem(0, nullptr);
    for (int32_t i = 0; top && i < top->numChildren() && !link; ++i) {
      const ZQNode* line = controller.outlineViewChildOfItem(i, top);
      if (line->name() == u"FAMS" || line->name() == u"FAMC") link = line;
    }
    state.ResumeTiming();
    followed += controller.followLink(link);
  }
  state.counters["followed"] = static_cast<double>(followed);
}

}  // namespace

BENCHMARK(BM_PersonPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pedigree)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Descendants)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowPerson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowLink)->Unit(benchmark::kMicrosecond);
