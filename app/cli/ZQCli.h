#pragma once
// fernlow-cli: the command table's entries and what the commands share.
// A new command is a new file ZQCli<Name>.cpp defining its function, a
// declaration below and one row in the table of main.cpp.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ZQText.h"

struct ZQCliCommand;
using ZQCliArgs = std::vector<std::string>;
using ZQCliRun = int (*)(const ZQCliCommand& command, const ZQCliArgs& args);

struct ZQCliCommand {
  const char* name;
  const char* usage;  // the arguments, as "FILE [--quiet]"
  const char* summary;
  ZQCliRun run;
};

// Exit statuses.
inline constexpr int kCliOk = 0;
inline constexpr int kCliFailed = 1;
inline constexpr int kCliUsage = 2;
inline constexpr int kCliProblemsFound = 3;  // problems: the file has at least one error

// The commands.
int cliLoad(const ZQCliCommand& command, const ZQCliArgs& args);
int cliRecord(const ZQCliCommand& command, const ZQCliArgs& args);
int cliTable(const ZQCliCommand& command, const ZQCliArgs& args);
int cliOutline(const ZQCliCommand& command, const ZQCliArgs& args);
int cliSearch(const ZQCliCommand& command, const ZQCliArgs& args);
int cliFamily(const ZQCliCommand& command, const ZQCliArgs& args);
int cliValidate(const ZQCliCommand& command, const ZQCliArgs& args);
int cliProblems(const ZQCliCommand& command, const ZQCliArgs& args);
int cliPerson(const ZQCliCommand& command, const ZQCliArgs& args);
int cliPedigree(const ZQCliCommand& command, const ZQCliArgs& args);

// A record key as typed on the command line, with or without its at-signs
// ("I1" and "@I1@"), as the records write it: "@I1@".
ZQText cliRecordKey(std::string_view typed);
// A command's JSON output, ended by a line end; text that is not valid
// UTF-8 is replaced, so the output always parses.
std::string cliJsonText(const nlohmann::ordered_json& json);

// An option that takes a value, given as "--rules F" or "--rules=F"; `needs`
// names the value for the message when it is missing ("a rule file").
struct ZQCliValueOption {
  std::string_view name;
  std::string_view needs;
};

// Splits a command's arguments into positional ones, the flags it knows and
// the options with values it knows ("--" ends the options). False, with a
// message, on an unknown option, a missing value or a wrong number of
// positional arguments.
struct ZQCliParsed {
  std::vector<std::string> positional;
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> values;  // in the order given
  bool has(std::string_view flag) const;
  // The last value given for an option, or absent.
  std::optional<std::string> value(std::string_view option) const;
  // Every value given for an option that may be repeated.
  std::vector<std::string> valuesOf(std::string_view option) const;
};
bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags, size_t positionalCount,
              ZQCliParsed& parsed, std::string& message);
bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags,
              const std::vector<ZQCliValueOption>& valueOptions, size_t positionalCount, ZQCliParsed& parsed,
              std::string& message);

// The options that choose the rules of validate, table --validate and
// outline --validate: "--rules F" or "--against 5.5|5.5.1|7.0".
inline const std::vector<ZQCliValueOption> kCliRuleOptions = {{"--rules", "a rule file"},
                                                               {"--against", "a version: 5.5, 5.5.1 or 7.0"}};
class ZQGedcomRecordSet;
class ZQRuleChoice;
// The rules those options name, else the version the file declares; false
// with a message for both options at once or an unknown version.
bool cliRuleChoice(const ZQCliParsed& parsed, const ZQGedcomRecordSet* recordSet, ZQRuleChoice& choice,
                   std::string& message);

// Writes "fernlow-cli: MESSAGE" and the command's usage to standard error; gives kCliUsage.
int cliUsageError(const ZQCliCommand& command, std::string_view message);
// Writes "fernlow-cli: MESSAGE" to standard error.
void cliFail(std::string_view message);
// Writes "fernlow-cli: cannot read PATH" (or "not enough memory to read
// PATH") to standard error; gives kCliFailed.
int cliCannotRead(std::string_view path, bool outOfMemory = false);

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;
// The person with the typed key (with or without at-signs), or null after
// writing "fernlow-cli: no person with key KEY in PATH" to standard error.
const ZQGedcomIndiRecord* cliPersonOrFail(const ZQGedcomRecordSet& set, std::string_view path, std::string_view key);
// "KEY<TAB>display name" of a person, as search and family print it.
ZQText cliPersonColumns(const ZQGedcomIndiRecord& person);
// The display name alone; absent without a NAME line.
ZQOptText cliPersonName(const ZQGedcomIndiRecord& person);

// Writes text that came from a file, line by line, with its control
// characters made visible (line ends kept), after flushing the log.
void cliPrintText(std::FILE* stream, ZQTextView text);
// The same for one value inside a message of ours.
std::string cliShow(std::string_view utf8);
// The same for one field of TAB-separated output, a TAB written as \x09
// (line breaks are controls too, so a field never ends a line).
std::string cliField(std::string_view utf8);
std::string cliField(ZQTextView text);
