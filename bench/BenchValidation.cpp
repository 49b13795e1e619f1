// Validating every person of a large file against the shipped rules, as the
// Validate command does.

#include <benchmark/benchmark.h>

#include "BenchRecordsText.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQResources.h"
#include "platform/ZQLog.h"

namespace {

constexpr int kPersons = 120000;

std::unique_ptr<ZQGedcomSpecification> shippedRules() {
  return ZQGedcomSpecification::initFromFile(ZQResources::pathForResource(u"Gedcom5.5", u"spec"));
}

std::unique_ptr<ZQGedcomSpecification> shippedRulesOrSkip(benchmark::State& state) {
  auto rules = shippedRules();
  if (!rules) state.SkipWithError("the shipped rule file is not beside the executable");
  return rules;
}

void BM_LoadShippedRules(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(shippedRules());
}

const ZQText& familiesText() {
  static const ZQText text = benchFamiliesText(kPersons);
  return text;
}

void setCounters(benchmark::State& state, const ZQGedcomRecordSet& set) {
  int64_t lines = 0;
  for (const auto* person : set.indiRecords()) lines += person->numNodes();
  state.counters["persons"] = static_cast<double>(set.numIndis());
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

// The first Validate command on a file: the line tables' codes are made
// here. A fresh record set for each run is built outside the timing.
void BM_ValidatePersonsFirstRun(benchmark::State& state) {
  auto rules = shippedRulesOrSkip(state);
  if (!rules) return;
  ZQLogCapture log;
  std::unique_ptr<ZQGedcomRecordSet> set;
  for (auto _ : state) {
    state.PauseTiming();
    set.reset();
    set = std::make_unique<ZQGedcomRecordSet>(ZQTextView(familiesText()), nullptr);
    state.ResumeTiming();
    rules->validateIndiRecords(set.get());
  }
  setCounters(state, *set);
}

// A repeated Validate command: the codes are there and are written again.
void BM_ValidatePersonsAgain(benchmark::State& state) {
  auto rules = shippedRulesOrSkip(state);
  if (!rules) return;
  ZQLogCapture log;
  ZQGedcomRecordSet set(ZQTextView(familiesText()), nullptr);
  rules->validateIndiRecords(&set);
  for (auto _ : state) rules->validateIndiRecords(&set);
  setCounters(state, set);
}

}  // namespace

BENCHMARK(BM_LoadShippedRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidatePersonsFirstRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValidatePersonsAgain)->Unit(benchmark::kMillisecond)->UseRealTime();
