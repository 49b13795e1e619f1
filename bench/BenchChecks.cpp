// The consistency checks alone, on a loaded record set: an ordinary large
// file, and the shapes in which scanning the named record's lines for every
// link would be quadratic.

#include <benchmark/benchmark.h>

#include "BenchRecordsText.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"

namespace {

// A family whose children all name it back.
ZQText largeFamilyText(int children) {
  std::string out = "0 @F1@ FAM\n1 HUSB @I0@\n";
  for (int i = 1; i <= children; ++i) fmt::format_to(std::back_inserter(out), "1 CHIL @I{}@\n", i);
  out += "0 @I0@ INDI\n1 NAME Father /Large/\n1 SEX M\n1 FAMS @F1@\n";
  for (int i = 1; i <= children; ++i)
    fmt::format_to(std::back_inserter(out), "0 @I{}@ INDI\n1 NAME Child{} /Large/\n1 FAMC @F1@\n", i, i);
  return fromUtf8(out);
}

// One husband of many families, each of which names him.
ZQText manyMarriagesText(int families) {
  std::string out = "0 @I0@ INDI\n1 NAME Husband /Many/\n1 SEX M\n";
  for (int f = 1; f <= families; ++f) fmt::format_to(std::back_inserter(out), "1 FAMS @F{}@\n", f);
  for (int f = 1; f <= families; ++f) fmt::format_to(std::back_inserter(out), "0 @F{}@ FAM\n1 HUSB @I0@\n", f);
  return fromUtf8(out);
}

template <ZQText (*Make)(int)>
void BM_Validate(benchmark::State& state) {
  const ZQText text = Make(static_cast<int>(state.range(0)));
  ZQLogCapture log;
  ZQGedcomErrors errors;
  ZQGedcomRecordSet set(ZQTextView(text), &errors);
  for (auto _ : state) {
    log.clear();
    benchmark::DoNotOptimize(set.validate());
  }
  state.counters["errors"] = errors.count();
}

}  // namespace

BENCHMARK(BM_Validate<benchFamiliesText>)->Name("BM_ValidateFamilies")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Validate<largeFamilyText>)
    ->Name("BM_ValidateLargeFamily")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Validate<manyMarriagesText>)
    ->Name("BM_ValidateManyMarriages")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
