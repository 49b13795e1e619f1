// Validate as the window and `fernlow-cli validate` run it: every record
// of a large file against the rules of GEDCOM 5.5, 5.5.1 and 7.0, with the
// reasons; and a rule file so ambiguous that a search without memory would
// take exponential time.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchRecordsText.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleChoice.h"
#include "ZQRuleFacts.h"
#include "ZQValidationReasons.h"
#include "ZQValidationRun.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

constexpr int kPersons = 120000;

const ZQText& familiesText() {
  static const ZQText text = benchFamiliesText(kPersons);
  return text;
}

// The first Validate on a freshly loaded set (trees built, marks and
// reasons written): /0 GEDCOM 5.5, /1 5.5.1, /2 7.0.
void BM_ValidateEveryRecord(benchmark::State& state) {
  const auto version = static_cast<ZQGedcomVersion>(state.range(0));
  ZQLogCapture log;
  std::unique_ptr<ZQGedcomRecordSet> set;
  size_t reasons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    set.reset();
    set = std::make_unique<ZQGedcomRecordSet>(ZQTextView(familiesText()), nullptr);
    state.ResumeTiming();
    const ZQValidationResult result = ZQValidationRun::run(set.get(), ZQRuleChoice::chosen(version), false);
    if (!result.validated) state.SkipWithError("the rule files are not beside the executable");
    reasons = result.reasons.size();
  }
  state.counters["lines"] = static_cast<double>(set->numNodes());
  state.counters["reasons"] = static_cast<double>(reasons);
}

// The reasons alone, after the matching, on one thread and on the
// default: a pointer's target is a wait on memory.
void BM_ReasonsEveryRecord(benchmark::State& state) {
  ZQLogCapture log;
  ZQGedcomRecordSet set(ZQTextView(familiesText()), nullptr);
  const ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  auto rules = ZQGedcomSpecification::initFromFile(choice.rulePath());
  const auto facts = ZQRuleFacts::initFromFile(choice.factsPath());
  if (!rules || !facts) {
    state.SkipWithError("the rule files are not beside the executable");
    return;
  }
  rules->validateRecords(&set);
  const ZQValidationReasons reasons(*rules, facts.get(), choice.rulesName(), choice.version(), &set);
  ZQParallel::setThreadLimit(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(reasons.reasonsForRecords());
  ZQParallel::setThreadLimit(0);
  state.counters["lines"] = static_cast<double>(set.numNodes());
}

// indi_record : INDI [ a ] ; a : NOTE [ a ] NOTE [ a ] NOTE [ a ] ; and a
// person whose NOTE lines nest d deep above a line no rule accepts: 3^d
// attempts without memory.
void BM_AmbiguousRuleFile(benchmark::State& state) {
  const auto depth = static_cast<int>(state.range(0));
  auto rules = ZQGedcomSpecification::initFromSpecification(
      u"indi_record : INDI [ a ] ; a : NOTE [ a ] NOTE [ a ] NOTE [ a ] ;");
  ZQText text = u"0 @I1@ INDI\n";
  for (int level = 1; level <= depth; ++level) text += fromUtf8(std::to_string(level) + " NOTE n\n");
  text += fromUtf8(std::to_string(depth + 1) + " _X y\n");
  ZQLogCapture log;
  for (auto _ : state) {
    state.PauseTiming();
    ZQGedcomRecordSet set(ZQTextView(text), nullptr);
    state.ResumeTiming();
    rules->validateRecords(&set);
  }
}

}  // namespace

BENCHMARK(BM_ValidateEveryRecord)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReasonsEveryRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmbiguousRuleFile)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond);
