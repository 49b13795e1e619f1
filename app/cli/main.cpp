// fernlow-cli: shows scripts and batch jobs what the viewer computes.
//
//   fernlow-cli [--deliverable intel|powerpc] COMMAND ARGUMENTS...
//
// To add a command, write its function in a file of its own, declare it in
// ZQCli.h and give it a row below.

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"

namespace {

const ZQCliCommand kCommands[] = {
    {"load", "FILE [--quiet]", "load FILE as the viewer does; print its log and a summary", cliLoad},
    {"record", "FILE KEY [--xml]", "print the record with key KEY (at-signs included) as GEDCOM text or XML",
     cliRecord},
    {"search", "FILE TEXT", "print the persons the search field finds for TEXT, as KEY<TAB>name lines", cliSearch},
    {"family", "FILE KEY",
     "print the parents, spouses, children and families of the person with key KEY, one per line", cliFamily},
    {"validate", "FILE [--rules RULEFILE | --against 5.5|5.5.1|7.0] [--problems]",
     "validate every record with the rules of the declared version, VERSION or RULEFILE; print each person "
     "line as CODE<TAB>line, or with --problems each line with a problem as LINE<TAB>CODE<TAB>REASON<TAB>line",
     cliValidate},
    {"table", "FILE [--click COLUMN]... [--validate [--rules RULEFILE | --against VERSION]]",
     "print the person table, one TAB-separated row per person, after clicks on column headers", cliTable},
    {"outline", "FILE KEY [--labelled] [--expand-all] [--validate [--rules RULEFILE | --against VERSION]]",
     "print the outline of the person with key KEY (at-signs included), every line indented by level", cliOutline},
};

void printUsage(std::FILE* stream) {
  fmt::print(stream, "usage: fernlow-cli [--deliverable intel|powerpc] COMMAND ARGUMENTS...\n\ncommands:\n");
  for (const ZQCliCommand& command : kCommands) {
    fmt::print(stream, "  fernlow-cli {} {}\n      {}\n", command.name, command.usage, command.summary);
  }
  fmt::print(stream,
             "\noptions:\n"
             "  --deliverable intel|powerpc   behave as fernlow (intel, the default) or fernlow-powerpc\n"
             "  --help                        this text; after a command, that command's usage\n");
}

int usageError(std::string_view message) {
  fmt::print(stderr, "fernlow-cli: {}\nrun fernlow-cli --help for the commands\n", message);
  return kCliUsage;
}

int run(const ZQCliArgs& args) {
  size_t next = 0;

  while (next < args.size() && args[next].starts_with("--")) {
    std::string option = args[next++];
    if (option == "--help") {
      printUsage(stdout);
      return kCliOk;
    }
    std::string value;
    if (option.starts_with("--deliverable=")) {
      value = option.substr(option.find('=') + 1);
    } else if (option == "--deliverable") {
      if (next == args.size()) return usageError("--deliverable needs a value: intel or powerpc");
      value = args[next++];
    } else {
      return usageError(fmt::format("unknown option {}", cliShow(option)));
    }
    if (value == "intel")
      ZQDeliverable::set(ZQDeliverableKind::Intel);
    else if (value == "powerpc")
      ZQDeliverable::set(ZQDeliverableKind::PowerPC);
    else
      return usageError(fmt::format("unknown deliverable {}: use intel or powerpc", cliShow(value)));
  }
  if (next == args.size()) return usageError("no command given");

  const std::string& name = args[next++];
  for (const ZQCliCommand& command : kCommands) {
    if (name != command.name) continue;
    ZQCliArgs rest(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    for (const std::string& arg : rest) {
      if (arg == "--") break;
      if (arg == "--help") {
        fmt::print(stdout, "usage: fernlow-cli {} {}\n    {}\n", command.name, command.usage, command.summary);
        return kCliOk;
      }
    }
    return command.run(command, rest);
  }
  return usageError(fmt::format("unknown command {}", cliShow(name)));
}

}  // namespace

int main(int argc, char** argv) {
  ZQMemory::growHeapInLargeSteps();
  ZQLog::setOutput(stderr, ZQLog::Style::Bare);
  const int status = run(ZQCliArgs(argv + 1, argv + argc));
  ZQLog::flush();
  return status;
}
