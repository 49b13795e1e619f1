/*
 * Splits a command's arguments into flags, option values and positionals, and holds the error
 * reports, escaping and key lookup that the commands share. A command calls cliParse first and
 * hands the message of a false result to cliUsageError; after a true one it reads the ZQCliParsed
 * that was filled. The reports flush the log before they write to stderr, and print their message
 * as given, so callers put outside text through cliShow first.
 */
#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQCliOutput.h"
#include "platform/ZQLog.h"

bool ZQCliParsed::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> ZQCliParsed::value(std::string_view option) const {
  // Searched from the back so that the last one given wins: "--format csv --format json" yields
  // json.
  for (auto given = values.rbegin(); given != values.rend(); ++given)
    if (given->first == option) return given->second;
  return std::nullopt;
}

std::vector<std::string> ZQCliParsed::valuesOf(std::string_view option) const {
  std::vector<std::string> found;
  for (const auto& [name, value] : values)
    if (name == option) found.push_back(value);
  return found;
}

bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags, size_t positionalCount,
              ZQCliParsed& parsed, std::string& message) {
  return cliParse(args, knownFlags, {}, positionalCount, parsed, message);
}

// Appends to `parsed`, so it must arrive empty; after a false return it may be partly filled.
bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags,
              const std::vector<ZQCliValueOption>& valueOptions, size_t positionalCount, ZQCliParsed& parsed,
              std::string& message) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped; a later one is a positional.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and an empty argument count as positionals; the size test also guards arg[0].
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positional.push_back(arg);
      continue;
    }
    const size_t equals = arg.find('=');
    // Without '=', `equals` is npos and the name is the whole argument.
    const std::string_view name = std::string_view(arg).substr(0, equals);
    auto option = std::find_if(valueOptions.begin(), valueOptions.end(),
                               [&](const ZQCliValueOption& known) { return known.name == name; });
    if (option != valueOptions.end()) {
      if (equals != std::string::npos) {
        parsed.values.emplace_back(name, arg.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, even "--header", and ++i keeps it
        // from being parsed again.
        parsed.values.emplace_back(name, args[++i]);
      } else {
        message = fmt::format("{} needs {}", name, option->needs);
        return false;
      }
      continue;
    }
    // Compares the whole argument, so a flag given a value, such as "--header=1", is unknown.
    if (std::find(knownFlags.begin(), knownFlags.end(), arg) == knownFlags.end()) {
      message = fmt::format("unknown option {}", cliShow(arg));
      return false;
    }
    parsed.flags.push_back(arg);
  }
  if (parsed.positional.size() < positionalCount) {
    message = "missing arguments";
    return false;
  }
  if (parsed.positional.size() > positionalCount) {
    message = fmt::format("unexpected argument {}", cliShow(parsed.positional[positionalCount]));
    return false;
  }
  return true;
}

int cliUsageError(const ZQCliCommand& command, std::string_view message) {
  ZQLog::flush();
  fmt::print(stderr, "fernlow-cli: {}\nusage: fernlow-cli {} {}\n", message, command.name, command.usage);
  return kCliUsage;
}

void cliFail(std::string_view message) {
  ZQLog::flush();
  fmt::print(stderr, "fernlow-cli: {}\n", message);
}

int cliCannotRead(std::string_view path, bool outOfMemory) {
  cliFail(outOfMemory ? fmt::format("not enough memory to read {}", cliShow(path))
                      : fmt::format("cannot read {}", cliShow(path)));
  return kCliFailed;
}

void cliPrintText(std::FILE* stream, ZQTextView text) {
  ZQCliOutput out(stream);
  out.text(text);
}

std::string cliShow(std::string_view utf8) { return ZQLog::escapeControls(utf8); }

std::string cliField(std::string_view utf8) {
  std::string escaped;
  // cliShow leaves TABs alone, so they are replaced here, after it has run.
  for (const char c : cliShow(utf8)) escaped += c == '\t' ? std::string("\\x09") : std::string(1, c);
  return escaped;
}

std::string cliField(ZQTextView text) { return cliField(toUtf8(text)); }

std::string cliJsonText(const nlohmann::ordered_json& json) {
  // Invalid UTF-8 is replaced, where dump would throw by default. ZQCliRowWriter::appendJsonRow
  // removes exactly one character for the line end added here.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

ZQText cliRecordKey(std::string_view typed) {
  ZQText key = fromUtf8(typed);
  // "I1" becomes "@I1@", while a key typed as "@I1@" is used as it is.
  if (isCrossReference(ZQTextView(key))) return key;
  return u"@" + key + u"@";
}

const ZQGedcomIndiRecord* cliPersonOrFail(const ZQGedcomRecordSet& set, std::string_view path, std::string_view key) {
  const ZQText wanted = cliRecordKey(key);
  const ZQGedcomIndiRecord* person = set.indiWithKey(ZQTextView(wanted));
  // The error is already printed when null is returned, so the caller has only to choose its exit
  // status.
  if (!person) cliFail(fmt::format("no person with key {} in {}", cliShow(key), cliShow(path)));
  return person;
}

