#pragma once
// fernlow-cli: the command table's entries and what the commands share.
// A new command is a new file ZQCli<Name>.cpp defining its function, a
// declaration below and one row in the table of main.cpp.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The commands.
int cliLoad(const ZQCliCommand& command, const ZQCliArgs& args);
int cliRecord(const ZQCliCommand& command, const ZQCliArgs& args);
int cliTable(const ZQCliCommand& command, const ZQCliArgs& args);
int cliOutline(const ZQCliCommand& command, const ZQCliArgs& args);
int cliSearch(const ZQCliCommand& command, const ZQCliArgs& args);
int cliFamily(const ZQCliCommand& command, const ZQCliArgs& args);
int cliValidate(const ZQCliCommand& command, const ZQCliArgs& args);

// Splits a command's arguments into positional ones and the flags it knows
// ("--" ends the flags). False, with a message, on an unknown flag or a
// wrong number of positional arguments.
struct ZQCliParsed {
  std::vector<std::string> positional;
  std::vector<std::string> flags;
  bool has(std::string_view flag) const;
};
bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags, size_t positionalCount,
              ZQCliParsed& parsed, std::string& message);

// Writes "fernlow-cli: MESSAGE" and the command's usage to standard error; gives kCliUsage.
int cliUsageError(const ZQCliCommand& command, std::string_view message);
// Writes "fernlow-cli: MESSAGE" to standard error.
void cliFail(std::string_view message);
// Writes "fernlow-cli: cannot read PATH" (or "not enough memory to read
// PATH") to standard error; gives kCliFailed.
int cliCannotRead(std::string_view path, bool outOfMemory = false);

// "KEY<TAB>display name" of a person, as search and family print it.
class ZQGedcomIndiRecord;
ZQText cliPersonColumns(const ZQGedcomIndiRecord& person);

// Writes text that came from a file, line by line, with its control
// characters made visible (line ends kept), after flushing the log.
void cliPrintText(std::FILE* stream, ZQTextView text);
// The same for one value inside a message of ours.
std::string cliShow(std::string_view utf8);
