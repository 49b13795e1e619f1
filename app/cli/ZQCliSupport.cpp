#include <algorithm>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliOutput.h"
#include "platform/ZQLog.h"

bool ZQCliParsed::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool cliParse(const ZQCliArgs& args, const std::vector<std::string_view>& knownFlags, size_t positionalCount,
              ZQCliParsed& parsed, std::string& message) {
  bool flagsEnded = false;
  for (const std::string& arg : args) {
    if (!flagsEnded && arg == "--") {
      flagsEnded = true;
      continue;
    }
    if (!flagsEnded && arg.size() > 1 && arg[0] == '-') {
      if (std::find(knownFlags.begin(), knownFlags.end(), arg) == knownFlags.end()) {
        message = fmt::format("unknown option {}", cliShow(arg));
        return false;
      }
      parsed.flags.push_back(arg);
      continue;
    }
    parsed.positional.push_back(arg);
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
