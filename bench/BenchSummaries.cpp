// Sorting persons by name and by birth year, and the name search, on large
// generated files.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecordSet.h"
#include "ZQHeadlessViewer.h"
#include "ZQIndiSorter.h"
#include "ZQNameWordSearch.h"
#include "platform/ZQLog.h"

namespace {

// Persons with varied names made of syllables (about 8,000 surnames and 400
// given names, in several cases), one to three given names, and a birth
// date for nine in ten, in an order unrelated to the names.
ZQText personsText(int count) {
  const char* syllables[] = {"ab", "ber", "ca", "dor", "el", "fen", "gar", "hol", "in", "jo", "kel", "lin",
                             "mor", "nel", "os", "pen", "qui", "ros", "sel", "tor"};
  constexpr int kSyllables = 20;
  std::string out = "0 HEAD\n1 CHAR UTF-8\n";
  uint32_t random = 12345;
  auto next = [&random] { return random = random * 1103515245u + 12345u, (random >> 8) & 0xffffff; };
  auto word = [&](int parts, bool capital) {
    std::string text;
    for (int i = 0; i < parts; ++i) text += syllables[next() % kSyllables];
    if (capital) text[0] = static_cast<char>(text[0] - 32);
    return text;
  };
  for (int p = 0; p < count; ++p) {
    std::string given = word(2, next() % 10 != 0);
    for (uint32_t extra = next() % 3; extra > 0; --extra) given += " " + word(2, true);
    std::string surname = word(3, next() % 20 != 0);
    fmt::format_to(std::back_inserter(out), "0 @I{}@ INDI\n1 NAME {} /{}/\n", p, given, surname);
    if (next() % 10 != 0) fmt::format_to(std::back_inserter(out), "1 BIRT\n2 DATE {} JAN {}\n", 1 + p % 28, 1500 + next() % 500);
  }
  out += "0 TRLR\n";
  return fromUtf8(out);
}

// Loaded once per size and kept for the whole run.
const ZQGedcomRecordSet& persons(int count) {
  static std::map<int, std::unique_ptr<ZQGedcomRecordSet>> loaded;
  std::unique_ptr<ZQGedcomRecordSet>& set = loaded[count];
  if (!set) {
    ZQLogCapture quiet;
    set = std::make_unique<ZQGedcomRecordSet>(personsText(count), nullptr);
  }
  return *set;
}

template <void (*Sort)(std::vector<ZQGedcomIndiRecord*>&)>
void BM_Sort(benchmark::State& state) {
  const ZQGedcomRecordSet& set = persons(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<ZQGedcomIndiRecord*> list = set.indiRecords();
    Sort(list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["persons"] = static_cast<double>(set.numIndis());
}

// What the sort would cost with the comparator alone, which parses both
// names again in every comparison.
void BM_StableSortWithComparator(benchmark::State& state) {
  const ZQGedcomRecordSet& set = persons(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<ZQGedcomIndiRecord*> list = set.indiRecords();
    std::stable_sort(list.begin(), list.end(), [](const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b) {
      return compareIndisByName(a, b, nullptr) < 0;
    });
    benchmark::DoNotOptimize(list.data());
  }
}

// The first person's initial and surname, typed as a search: the name index
// narrows to the persons of that name key, the partial match decides, the
// hits are sorted.
void BM_SearchByName(benchmark::State& state) {
  const ZQGedcomRecordSet& set = persons(static_cast<int>(state.range(0)));
  const ZQGedcomName& first = *set.indiRecords().front()->gedcomName();
  const ZQText typed = ZQText(1, first.firstInitial()) + u" /" + first.surname().value_or(ZQText()) + u"/";
  size_t candidates = 0;
  if (const auto* keys = set.indisWithNameKey(ZQGedcomName(typed).key())) candidates = keys->size();
  size_t hits = 0;
  for (auto _ : state) {
    std::vector<ZQGedcomIndiRecord*> found = set.indisWithName(typed);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["hits"] = static_cast<double>(hits);
}

// The name index's step for every person: parse the NAME value, form its key.
void BM_NameKeys(benchmark::State& state) {
  const ZQGedcomRecordSet& set = persons(static_cast<int>(state.range(0)));
  std::vector<ZQOptTextView> values;
  for (const ZQGedcomIndiRecord* person : set.indiRecords()) values.push_back(person->name()->value());
  for (auto _ : state)
    for (const ZQOptTextView value : values) benchmark::DoNotOptimize(ZQGedcomName(value).key());
  state.counters["names/s"] =
      benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The NAME values of every person, as the table and the index read them.
std::vector<ZQOptTextView> nameValues(const ZQGedcomRecordSet& set) {
  std::vector<ZQOptTextView> values;
  for (const ZQGedcomIndiRecord* person : set.indiRecords()) values.push_back(person->firstChildValue(u"NAME"));
  return values;
}

// The same keys read straight from the values, as the load makes them.
void BM_NameKeysStraight(benchmark::State& state) {
  const std::vector<ZQOptTextView> values = nameValues(persons(static_cast<int>(state.range(0))));
  for (auto _ : state)
    for (const ZQOptTextView value : values) benchmark::DoNotOptimize(ZQGedcomName::keyOf(value));
  state.counters["names/s"] =
      benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The table's name column for every person: through the parse, or written
// straight from the value, as the table does.
template <bool kStraight>
void BM_DisplayNames(benchmark::State& state) {
  const std::vector<ZQOptTextView> values = nameValues(persons(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    for (const ZQOptTextView value : values) {
      if constexpr (kStraight) benchmark::DoNotOptimize(ZQGedcomName::formatSurnameFirst(value, true, false, 64));
      else benchmark::DoNotOptimize(ZQGedcomName(value).formatSurnameFirst(true, false, 64));
    }
  }
  state.counters["names/s"] =
      benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_NameKeys)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NameKeysStraight)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayNames<false>)->Name("BM_DisplayNamesParsed")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayNames<true>)->Name("BM_DisplayNamesStraight")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<ZQIndiSorter::sortByName>)->Name("BM_SortByName")->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort<ZQIndiSorter::sortByBirthYear>)
    ->Name("BM_SortByBirthYear")
    ->Arg(100000)
    ->Arg(900000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StableSortWithComparator)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchByName)->Arg(900000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The word search the window falls back to, which reads every person's
// NAME lines: the start of the first person's surname, without slashes
// (the name search finds nobody for it), so every person is looked at.
void BM_WordSearch(benchmark::State& state) {
  const ZQGedcomRecordSet& set = persons(static_cast<int>(state.range(0)));
  const ZQText typed = set.indiRecords().front()->gedcomName()->surname().value_or(ZQText()).substr(0, 4);
  size_t hits = 0;
  for (auto _ : state) {
    std::vector<ZQGedcomIndiRecord*> found = ZQNameWordSearch::indisWithNameOrWords(set, typed);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_WordSearch)->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A header click on a real file's whole table, as the window does it: the
// file named by FERNLOW_SORT_FILE (e.g. build/bench-data/royal-x300.ged,
// 903,000 persons), opened once; each run clicks the column once (a sort)
// and another column, untimed, so that the next click sorts again.
std::unique_ptr<ZQHeadlessViewer>& sortFileViewer() {
  static std::unique_ptr<ZQHeadlessViewer> viewer = [] {
    std::unique_ptr<ZQHeadlessViewer> opened;
    const char* path = std::getenv("FERNLOW_SORT_FILE");
    if (!path) return opened;
    static std::FILE* null = std::fopen("/dev/null", "w");
    ZQLog::setOutput(null, ZQLog::Style::Stamped);
    opened = std::make_unique<ZQHeadlessViewer>();
    opened->controller.applicationOpenFile(fromUtf8(path));
    return opened;
  }();
  return viewer;
}

void BM_FileHeaderClick(benchmark::State& state, const char16_t* column) {
  ZQHeadlessViewer* viewer = sortFileViewer().get();
  if (!viewer) {
    state.SkipWithError("set FERNLOW_SORT_FILE to a GEDCOM file");
    return;
  }
  const char16_t* other = ZQTextView(column) == u"id" ? u"name" : u"id";
  for (auto _ : state) {
    viewer->controller.tableViewDidClickTableColumn(column);
    state.PauseTiming();
    viewer->controller.tableViewDidClickTableColumn(other);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(viewer->controller.numberOfRowsInTableView());
}
BENCHMARK_CAPTURE(BM_FileHeaderClick, name, u"name")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_FileHeaderClick, birthYear, u"birthYear")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_FileHeaderClick, birthPlace, u"birthPlace")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_FileHeaderClick, deathYear, u"deathYear")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_FileHeaderClick, deathPlace, u"deathPlace")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_FileHeaderClick, id, u"id")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
