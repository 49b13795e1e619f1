// Lines, records and whole record sets: where a load spends its time.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRecordsText.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomLineTable.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

constexpr int kPersons = 100000;

const ZQText& familiesText() {
  static const ZQText text = benchFamiliesText(kPersons);
  return text;
}

void setCounters(benchmark::State& state, size_t lines) {
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SplitLines(benchmark::State& state) {
  const ZQText& text = familiesText();
  size_t lines = 0;
  for (auto _ : state) {
    auto pieces = ZQUnicode::splitLines(text);
    lines = pieces.size();
    benchmark::DoNotOptimize(pieces.data());
  }
  setCounters(state, lines);
}

void BM_ParseLines(benchmark::State& state) {
  const std::vector<ZQTextView> lines = ZQUnicode::splitLines(familiesText());
  for (auto _ : state) {
    // One table for all the lines, as a load of one range has.
    ZQGedcomLineTable table;
    table.reserve(lines.size());
    ZQOptText error;
    int32_t number = 0;
    for (ZQTextView line : lines)
      if (const auto parts = ZQGedcomNode::parse(line, error)) table.add(*parts, ++number);
    benchmark::DoNotOptimize(table.size());
  }
  setCounters(state, lines.size());
}

// The work a load does for every line of a text it keeps: find the line's
// end, cut it into its parts and keep them in a line table, values and keys
// as views into the text (one thread, no records).
void BM_CutAndParseText(benchmark::State& state) {
  const ZQText& text = familiesText();
  const std::shared_ptr<const void> owner(&text, [](const void*) {});
  size_t lines = 0;
  for (auto _ : state) {
    ZQGedcomLineTable table(owner, text);
    table.reserve(ZQUnicode::countLineEnds(text) + 1);
    ZQGedcomNode::Parts parts;
    ZQOptText error;
    int32_t number = 0;
    for (size_t pos = 0; pos <= text.size();) {
      const size_t end = ZQUnicode::findLineEnd(text, pos);
      ++number;
      if (ZQGedcomNode::parse(ZQTextView(text).substr(pos, end - pos), parts, error)) table.add(parts, number);
      pos = end + 1;
    }
    lines = static_cast<size_t>(number);
    benchmark::DoNotOptimize(table.size());
  }
  setCounters(state, lines);
}

void BM_GroupRecords(benchmark::State& state) {
  const std::vector<ZQTextView> lines = ZQUnicode::splitLines(familiesText());
  for (auto _ : state) {
    auto records = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
    benchmark::DoNotOptimize(records->data());
  }
  setCounters(state, lines.size());
}

// The argument of the next two is the thread limit: 1 runs every step in one
// piece on one thread, 8 is what a large load uses.

// Grouping the whole text as a load does, in ranges side by side.
void BM_GroupText(benchmark::State& state) {
  const ZQText& text = familiesText();
  const size_t lines = ZQUnicode::splitLines(text).size();
  ZQParallel::setThreadLimit(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto records = ZQGedcomRecord::gedcomRecordsFromText(text, nullptr);
    benchmark::DoNotOptimize(records.data());
  }
  ZQParallel::setThreadLimit(0);
  setCounters(state, lines);
}

// What a viewer pays for the trees of every record of a load, built on
// first use (one thread).
void BM_BuildTrees(benchmark::State& state) {
  const ZQText& text = familiesText();
  const size_t lines = ZQUnicode::splitLines(text).size();
  for (auto _ : state) {
    state.PauseTiming();
    auto records = ZQGedcomRecord::gedcomRecordsFromText(text, nullptr);
    state.ResumeTiming();
    for (const auto& record : records) benchmark::DoNotOptimize(record->root().get());
    state.PauseTiming();
    records.clear();
    state.ResumeTiming();
  }
  setCounters(state, lines);
}

// The whole load: cutting, grouping, indexes, name index and the checks.
void BM_LoadRecordSet(benchmark::State& state) {
  const ZQText& text = familiesText();
  const size_t lines = ZQUnicode::splitLines(text).size();
  ZQParallel::setThreadLimit(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    ZQLogCapture log;
    ZQGedcomErrors errors;
    ZQGedcomRecordSet set(ZQTextView(text), &errors);
    benchmark::DoNotOptimize(set.count());
  }
  ZQParallel::setThreadLimit(0);
  setCounters(state, lines);
}

// Texts that a quadratic step would make slow; the time per line must stay
// flat as the size grows.
ZQText manyNamesText(int count) {
  std::string out = "0 @I1@ INDI\n";
  for (int i = 0; i < count; ++i) fmt::format_to(std::back_inserter(out), "1 NAME Given{} /Surname{}/\n", i, i);
  return fromUtf8(out);
}

ZQText manyChildrenText(int count) {
  std::string out = "0 @F1@ FAM\n1 HUSB @I0@\n";
  for (int i = 1; i <= count; ++i) fmt::format_to(std::back_inserter(out), "1 CHIL @I{}@\n", i);
  return fromUtf8(out);
}

ZQText sharedNameKeyText(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) fmt::format_to(std::back_inserter(out), "0 @I{}@ INDI\n1 NAME John /Smith/\n", i);
  return fromUtf8(out);
}

template <ZQText (*Make)(int)>
void BM_LoadShape(benchmark::State& state) {
  const ZQText text = Make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ZQLogCapture log;
    ZQGedcomRecordSet set(ZQTextView(text), nullptr);
    benchmark::DoNotOptimize(set.count());
  }
  setCounters(state, static_cast<size_t>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CutAndParseText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupText)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildTrees)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRecordSet)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadShape<manyNamesText>)
    ->Name("BM_PersonWithManyNames")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadShape<manyChildrenText>)
    ->Name("BM_FamilyWithManyChildren")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadShape<sharedNameKeyText>)
    ->Name("BM_PersonsSharingANameKey")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
