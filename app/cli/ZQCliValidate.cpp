// fernlow-cli validate FILE [--rules RULEFILE | --against 5.5|5.5.1|7.0] [--problems]:
// the Validate command on every record, with the rules of the version the
// file declares unless a rule file or a version is given; then every line
// of the person records with its code, as "CODE<TAB>indent line" (two
// spaces per level below the record's line, at most 100 levels), or with
// --problems the lines of every record that have a problem, as
// "LINE<TAB>CODE<TAB>REASON<TAB>line" (exit status 3 when there is any).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQCliOutput.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomSpecification.h"
#include "ZQRecordLines.h"
#include "ZQValidationRun.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

constexpr int kCliBadLines = 3;

// Left to the process exit, as `load` leaves its document (see ZQCliLoad.cpp):
// freeing every line of a large file with its marks would lengthen the run.
ZQCliDocument* keptUntilExit = nullptr;

void writeCode(ZQCliOutput& out, const ZQGedcomRecord& record, uint32_t line) {
  const ZQText* code = ZQGedcomSpecification::codeOf(record, line);
  if (code)
    out.text(*code);
  else
    out.plain('-');
}

// One of the record's lines as its node's description() gives it: "level
// [key ]tag[ value]".
void writeLine(ZQCliOutput& out, const ZQGedcomRecord& record, const ZQGedcomLineTable::Line& line) {
  out.plain(fmt::format("{} ", line.level));
  if (const ZQOptTextView key = record.lineTable()->keyOf(line)) {
    out.text(*key);
    out.plain(' ');
  }
  out.text(record.tagOf(line));
  if (const ZQOptTextView value = record.valueOf(line)) {
    out.plain(' ');
    out.text(*value);
  }
}

// Text from the file as ZQLog::escapeControls(toUtf8(text)) writes it (its
// controls but TAB made visible). That form is made code point by code
// point, so the parts of a line can go out one after the other.
void appendEscaped(std::string& out, ZQTextView text) {
  // Printable ASCII, nearly every part of every line, is its own UTF-8 and
  // needs no escape: it is checked and copied in one branch-free loop.
  const size_t start = out.size();
  out.resize(start + text.size());
  char* to = out.data() + start;
  bool outside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    outside |= static_cast<char16_t>(text[i] - 0x20) >= 0x5F;
    to[i] = static_cast<char>(text[i]);
  }
  if (!outside) return;
  out.resize(start);
  ZQCliOutput::appendShown(out, text, ZQCliOutput::Keep::Tabs);
}

// Every line of the record in file order (the tree's pre-order), read from
// its lines, appended to `listing` as "CODE<TAB>indent line\n", as
// ZQCliOutput writes the code, TAB, indent, the line's description and its
// end: a loaded line holds no line end, so its text is escaped whole.
void appendListing(std::string& listing, const ZQGedcomRecord& record, ZQRecordLines& shape) {
  const std::span<const ZQGedcomLineTable::Line> lines = record.lines();
  shape.assign(lines);
  for (uint32_t i = 0; i < shape.size(); ++i) {
    const ZQGedcomLineTable::Line& line = lines[i];
    const ZQText* code = ZQGedcomSpecification::codeOf(record, i);
    appendEscaped(listing, code ? ZQTextView(*code) : ZQTextView(u"-"));
    listing += '\t';
    listing.append(2 * std::min<size_t>(shape.depth(i), ZQCliOutput::kDeepestIndent), ' ');
    // The description, "level [key ]tag[ value]", part by part.
    char level[16];
    listing.append(level, std::to_chars(level, level + sizeof level, line.level).ptr);
    listing += ' ';
    if (const ZQOptTextView key = record.lineTable()->keyOf(line)) {
      appendEscaped(listing, *key);
      listing += ' ';
    }
    appendEscaped(listing, record.tagOf(line));
    if (const ZQOptTextView value = record.valueOf(line)) {
      listing += ' ';
      appendEscaped(listing, *value);
    }
    listing += '\n';
  }
}

// Every person's listing. Ranges of persons are written out side by side,
// a few small ranges at a time, and put out in order. Each range keeps its
// text's room from one turn to the next, so the listing takes a few
// hundred kilobytes whatever the file's size.
void writeListings(ZQCliOutput& out, const std::vector<ZQGedcomIndiRecord*>& persons) {
  constexpr size_t kRange = 2048;
  constexpr size_t kPersonAhead = 16;  // see ZQValidationReasons::reasonsForRecords
  const size_t step = kRange * ZQParallel::threadLimit();
  std::vector<std::string> listings;
  for (size_t first = 0; first < persons.size(); first += step) {
    const size_t count = std::min(step, persons.size() - first);
    const size_t ranges = ZQParallel::rangeCount(count, kRange);
    listings.resize(std::max(listings.size(), ranges));
    ZQParallel::runInRanges(count, ranges, [&](size_t range, size_t begin, size_t end) {
      // Filled apart from the list and put back once (see ZQParallel::mapRanges).
      std::string listing = std::move(listings[range]);
      listing.clear();
      ZQRecordLines shape;
      for (size_t i = first + begin; i < first + end; ++i) {
        if (i + kPersonAhead < first + end) __builtin_prefetch(persons[i + kPersonAhead]);
        appendListing(listing, *persons[i], shape);
      }
      listings[range] = std::move(listing);
    });
    for (size_t range = 0; range < ranges; ++range) out.plain(listings[range]);
  }
}

void writeProblems(ZQCliOutput& out, const std::vector<ZQLineReason>& reasons) {
  for (const ZQLineReason& reason : reasons) {
    out.plain(fmt::format("{}\t", reason.problem.line));
    writeCode(out, *reason.record, reason.line);
    out.plain('\t');
    // A reason quotes values from the file: no TAB in one may split the row.
    ZQText message = fromUtf8(reason.problem.message);
    std::replace(message.begin(), message.end(), u'\t', u' ');
    out.text(message);
    out.plain('\t');
    writeLine(out, *reason.record, reason.record->lines()[reason.line]);
    out.plain('\n');
  }
}

}  // namespace

// The rules that `--rules` or `--against` name, or those of the version the
// file declares; false with a message for an unknown version.
bool cliRuleChoice(const ZQCliParsed& parsed, const ZQGedcomRecordSet* recordSet, ZQRuleChoice& choice,
                   std::string& message) {
  const std::optional<std::string> rules = parsed.value("--rules");
  const std::optional<std::string> against = parsed.value("--against");
  if (rules && against) {
    message = "give --rules or --against, not both";
    return false;
  }
  if (rules) {
    choice = ZQRuleChoice::ruleFile(*rules);
    return true;
  }
  if (against) {
    const std::optional<ZQGedcomVersion> version =
        *against == "5.5" || *against == "5.5.1" || *against == "7.0" ? ZQRuleChoice::versionNamed(*against)
                                                                       : std::nullopt;
    if (!version) {
      message = fmt::format("--against takes 5.5, 5.5.1 or 7.0, not {}", cliShow(*against));
      return false;
    }
    choice = ZQRuleChoice::chosen(*version);
    return true;
  }
  choice = ZQRuleChoice::declaredBy(recordSet);
  return true;
}

int cliValidate(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--problems"}, kCliRuleOptions, 1, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  // An unknown version is a usage error before the file is read.
  ZQRuleChoice choice = ZQRuleChoice::chosen(ZQGedcomVersion::Gedcom55);
  if (!cliRuleChoice(parsed, nullptr, choice, message)) return cliUsageError(command, message);

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  cliRuleChoice(parsed, document->recordSet(), choice, message);
  ZQCliActivity::set(fmt::format("validate {}", cliShow(path)));
  const ZQValidationResult result = ZQValidationRun::run(document->recordSet(), choice, false);

  const bool problems = parsed.has("--problems");
  {
    ZQCliActivity::set("write the listing");
    ZQCliOutput out(stdout);
    if (problems)
      writeProblems(out, result.reasons);
    else
      writeListings(out, document->recordSet()->indiRecords());
  }
  keptUntilExit = document.release();
  if (!result.validated) {
    const std::optional<std::string> rulesPath = parsed.value("--rules");
    cliFail(rulesPath ? fmt::format("cannot read or parse the rule file {}", cliShow(*rulesPath))
                      : fmt::format("cannot find, read or parse the shipped rule file {}.spec",
                                    choice.version() == ZQGedcomVersion::Gedcom551 ? "Gedcom5.5.1"
                                    : choice.version() == ZQGedcomVersion::Gedcom70 ? "Gedcom7.0"
                                                                                     : "Gedcom5.5"));
    return kCliFailed;
  }
  if (problems) {
    cliFail(result.summary);
    if (!result.reasons.empty()) return kCliBadLines;
  }
  return kCliOk;
}
