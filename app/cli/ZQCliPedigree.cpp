// fernlow-cli pedigree FILE KEY [--generations N] [--json]: the person's
// ancestors in Ahnentafel order, one a line:
// NUMBER<TAB>KEY<TAB>display name<TAB>birth year<TAB>death year, a repeated
// ancestor with "repeat" as a sixth field.

#include <charconv>
#include <cstdio>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "ZQCliDocument.h"
#include "ZQGedcomRecordSet.h"
#include "ZQPedigree.h"
#include "platform/ZQLog.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t kDefaultGenerations = 4;
// Numbers grow a digit every few generations and each line is listed;
// a thousand generations is far beyond any file and still quick.
constexpr int32_t kMaxGenerations = 1000;

// An absent value becomes an empty field and not a dropped one, so the birth year is the fourth
// field even for a person without a name.
std::string field(const ZQOptText& text) { return text ? cliField(*text) : std::string(); }

std::string pedigreeText(const std::vector<ZQPedigree::Ancestor>& ancestors) {
  std::string out;
  for (const ZQPedigree::Ancestor& entry : ancestors) {
    out += entry.number + '\t' + cliField(entry.key) + '\t' + field(entry.name) + '\t' + field(entry.birthYear) +
           '\t' + field(entry.deathYear);
    if (entry.repeat) out += "\trepeat";
    out += '\n';
  }
  return out;
}

// Null keeps an absent value apart from one that is present but empty, which the text output
// cannot show.
Json text(const ZQOptText& value) { return value ? Json(toUtf8(*value)) : Json(nullptr); }

// A number that fits 64 bits is a JSON number; a longer one a string of digits.
Json numberJson(const std::string& number) {
  // from_chars reports overflow as an error: 18446744073709551615 is still a JSON number,
  // 18446744073709551616 becomes a string. Numbers double with each generation, so the father's
  // line gets there after 64 steps.
  uint64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc() && end == number.data() + number.size()) return value;
  return number;
}

Json pedigreeJson(ZQTextView key, int32_t generations, const std::vector<ZQPedigree::Ancestor>& ancestors) {
  // An explicit array, so that an empty list is written as [] and not as null.
  Json list = Json::array();
  for (const ZQPedigree::Ancestor& entry : ancestors) {
    list.push_back({{"number", numberJson(entry.number)},
                    {"generation", entry.generation},
                    {"key", toUtf8(entry.key)},
                    {"name", text(entry.name)},
                    {"birth_year", text(entry.birthYear)},
                    {"death_year", text(entry.deathYear)},
                    {"repeat", entry.repeat}});
  }
  // "generations" repeats the limit asked for, which may be more than the number of generations
  // found.
  return {{"key", toUtf8(key)}, {"generations", generations}, {"ancestors", list}};
}

// Takes --generations N (or --generations=N) out of the arguments.
bool takeGenerations(ZQCliArgs& args, int32_t& generations, std::string& message) {
  // Runs before cliParse, which is not told of this option and would refuse it. When the option is
  // repeated, the last number wins, but each one has to be valid.
  for (size_t i = 0; i < args.size(); ++i) {
    // What follows "--" is positional, even if it looks like this option.
    if (args[i] == "--") break;
    std::string value;
    size_t taken = 1;
    if (args[i] == "--generations") {
      if (i + 1 == args.size()) {
        message = "--generations needs a number";
        return false;
      }
      value = args[i + 1];
      taken = 2;
    } else if (args[i].starts_with("--generations=")) {
      // "--generations=" leaves an empty value, which the number check below refuses.
      value = args[i].substr(args[i].find('=') + 1);
    } else {
      continue;
    }
    int32_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The end check refuses trailing text: "4x" parses as 4 but stops at the x. A value too large
    // for 32 bits comes back as an error, before the range is looked at.
    if (error != std::errc() || end != value.data() + value.size() || number < 1 || number > kMaxGenerations) {
      message = fmt::format("--generations takes a number from 1 to {}, not {}", kMaxGenerations, cliShow(value));
      return false;
    }
    generations = number;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + taken));
    // The next argument has moved into place i, so the loop's ++i must be cancelled. At i = 0 the
    // unsigned index wraps round and ++i brings it back to 0.
    --i;
  }
  return true;
}

}  // namespace

int cliPedigree(const ZQCliCommand& command, const ZQCliArgs& arguments) {
  // A copy of our own, because takeGenerations erases what it has read.
  ZQCliArgs args = arguments;
  int32_t generations = kDefaultGenerations;
  std::string message;
  if (!takeGenerations(args, generations, message)) return cliUsageError(command, message);
  ZQCliParsed parsed;
  if (!cliParse(args, {"--json"}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  const ZQGedcomRecordSet& set = *document->recordSet();
  const ZQGedcomIndiRecord* person = cliPersonOrFail(set, path, key);
  if (!person) return kCliFailed;
  std::vector<ZQPedigree::Ancestor> ancestors = ZQPedigree::ancestorsOf(set, *person, generations);
  // The JSON carries the key with its at-signs, however it was typed: "I1" gives "@I1@".
  const std::string out = parsed.has("--json") ? cliJsonText(pedigreeJson(cliRecordKey(key), generations, ancestors))
                                               : pedigreeText(ancestors);
  // Log lines still waiting go out first, so they do not land after the listing.
  ZQLog::flush();
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return kCliOk;
}
