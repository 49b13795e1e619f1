// The viewer's work on a large file, through the same controller as the
// window (headless views): opening, the table's rows, header clicks, and
// what drawing every cell once costs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchRecordsText.h"
#include "ZQGedcomRecordSet.h"
#include "ZQHeadlessViewer.h"
#include "platform/ZQLog.h"

namespace {

constexpr int kPersons = 120000;

// The generated file, written once per run.
const std::string& largeFile() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / "fernlow-bench-viewer.ged").string();
    std::ofstream(file, std::ios::binary) << toUtf8(benchFamiliesText(kPersons));
    return file;
  }();
  return path;
}

// A viewer with the large file open; the log goes to /dev/null with the
// desktop program's stamps.
std::unique_ptr<ZQHeadlessViewer> openViewer() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  ZQLog::setOutput(null, ZQLog::Style::Stamped);
  auto viewer = std::make_unique<ZQHeadlessViewer>();
  viewer->controller.applicationOpenFile(fromUtf8(largeFile()));
  return viewer;
}

void BM_ViewerOpen(benchmark::State& state) {
  largeFile();
  for (auto _ : state) {
    std::unique_ptr<ZQHeadlessViewer> viewer = openViewer();
    benchmark::DoNotOptimize(viewer->controller.numberOfRowsInTableView());
  }
}

void BM_ViewerTableRows(benchmark::State& state) {
  std::unique_ptr<ZQHeadlessViewer> viewer = openViewer();
  const auto& persons = viewer->controller.gedcomRecords()->indiRecords();
  for (auto _ : state) viewer->controller.setupTableData(&persons);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(persons.size()));
}

// A click on a new column, then one on the same column (the reverse); a
// click on another column, untimed, makes it new again.
void BM_ViewerHeaderClicks(benchmark::State& state, const char16_t* column, const char16_t* other = u"id") {
  std::unique_ptr<ZQHeadlessViewer> viewer = openViewer();
  for (auto _ : state) {
    viewer->controller.tableViewDidClickTableColumn(column);
    viewer->controller.tableViewDidClickTableColumn(column);
    state.PauseTiming();
    viewer->controller.tableViewDidClickTableColumn(other);
    state.ResumeTiming();
  }
}

// Every value and colour of every cell once, as a scroll through the whole
// table asks for them (the window's model reads the cells as views).
void BM_ViewerEveryCell(benchmark::State& state) {
  std::unique_ptr<ZQHeadlessViewer> viewer = openViewer();
  const ZQFernlowController& controller = viewer->controller;
  const std::vector<ZQText>& columns = ZQTablePort::standardColumns();
  for (auto _ : state) {
    for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row) {
      for (const ZQText& column : columns) {
        benchmark::DoNotOptimize(controller.tableCellText(ZQFernlowController::tableCellOfColumn(column), row));
        benchmark::DoNotOptimize(controller.tableViewWillDisplayCell(column, row));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * controller.numberOfRowsInTableView() * static_cast<int64_t>(columns.size()));
}

}  // namespace

BENCHMARK(BM_ViewerOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ViewerTableRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerHeaderClicks, name, u"name")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerHeaderClicks, id, u"id", u"name")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerHeaderClicks, birthYear, u"birthYear")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerHeaderClicks, deathPlace, u"deathPlace")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ViewerEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
