// fernlow-cli: shows scripts and batch jobs what the viewer computes.
//
//   fernlow-cli [--deliverable intel|powerpc] COMMAND ARGUMENTS...
//
// To add a command, write its function in a file of its own, declare it in
// ZQCli.h and give it a row below.

#include <cstdio>
#include <new>
#include <string>

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"

namespace {

// One table serves both the help text and the dispatch: printUsage() lists the rows in this order,
// and run() calls the function of the first row whose name equals the command word. A name
// therefore has to be unique, or the later row can't be reached. Each row holds the name, the
// arguments, the summary and the function, in that order.
const ZQCliCommand kCommands[] = {
    {"load", "FILE [--quiet]", "load FILE as the viewer does; print its log and a summary", cliLoad},
    {"record", "FILE KEY [--xml]", "print the record with key KEY (with or without at-signs) as GEDCOM text or XML",
     cliRecord},
    {"search", "FILE TEXT [--format tsv|csv|json] [--header]",
     "print the persons the search field finds for TEXT, as KEY<TAB>name lines; exit 1 when it finds nobody",
     cliSearch},
    {"family", "FILE KEY",
     "print the parents, spouses, children and families of the person with key KEY, one per line", cliFamily},
    {"validate", "FILE [--rules RULEFILE | --against 5.5|5.5.1|7.0] [--problems]",
     "validate every record with the rules of the declared version, VERSION or RULEFILE; print each person "
     "line as CODE<TAB>line, or with --problems each line with a problem as LINE<TAB>CODE<TAB>REASON<TAB>line",
     cliValidate},
    {"table", "FILE [--click COLUMN]... [--validate [--rules RULEFILE | --against VERSION]] [--format tsv|csv|json] [--header]",
     "print the person table, one TAB-separated row per person, after clicks on column headers", cliTable},
    {"outline", "FILE KEY [--labelled] [--expand-all] [--validate [--rules RULEFILE | --against VERSION]]",
     "print the outline of the person with key KEY (with or without at-signs), every line indented by level", cliOutline},
    {"problems", "FILE [--validate] [--json]",
     "print what is wrong with FILE, one LINE<TAB>SEVERITY<TAB>KIND<TAB>KEY<TAB>MESSAGE line per problem in line "
     "order, or one JSON array; with --validate also every line the rules do not allow",
     cliProblems},
    {"person", "FILE KEY [--json]",
     "print the person page of KEY: names, events, notes, sources, parents and families, TAB-separated or as JSON",
     cliPerson},
    {"pedigree", "FILE KEY [--generations N] [--json]",
     "print the ancestors of KEY in Ahnentafel order (4 generations unless N), NUMBER<TAB>KEY<TAB>name<TAB>birth<TAB>death",
     cliPedigree},
};

// The command list follows the table, but the options, formats and exit statuses are plain text. A
// new option or a changed kCli status value needs an edit here too.
void printUsage(std::FILE* stream) {
  fmt::print(stream, "usage: fernlow-cli [--deliverable intel|powerpc] COMMAND ARGUMENTS...\n\ncommands:\n");
  for (const ZQCliCommand& command : kCommands) {
    fmt::print(stream, "  fernlow-cli {} {}\n      {}\n", command.name, command.usage, command.summary);
  }
  fmt::print(stream,
             "\noptions:\n"
             "  --deliverable intel|powerpc   behave as fernlow (intel, the default) or fernlow-powerpc\n"
             "  --help                        this text; after a command, that command's usage\n"
             "  --quiet                       no log on standard error (load: none on standard output); any command\n"
             "  --version                     the version of fernlow-cli\n"
             "\nformats (table and search):\n"
             "  --format tsv                  TAB-separated lines, the default; --header adds a line of column names\n"
             "  --format csv                  RFC 4180 with a header record\n"
             "  --format json                 an array of objects keyed by the column names\n"
             "\nexit status:\n"
             "  0  done (problems: no error found; warnings alone give 0)\n"
             "  1  failed: the file cannot be read, or a key or rule file is unknown; search: nobody found\n"
             "  2  usage error\n"
             "  3  problems: the file has at least one error\n");
}

// Returns the status instead of exiting, so a caller can write "return usageError(...)" and main()
// still gets to flush the log. The message goes to standard error, which keeps a script's captured
// output free of it.
int usageError(std::string_view message) {
  fmt::print(stderr, "fernlow-cli: {}\nrun fernlow-cli --help for the commands\n", message);
  return kCliUsage;
}

// Takes a --quiet (before any "--") out of a command's arguments.
bool takeQuiet(ZQCliArgs& args) {
  for (auto arg = args.begin(); arg != args.end() && *arg != "--"; ++arg) {
    if (*arg != "--quiet") continue;
    // Erasing invalidates the iterator, so the loop isn't resumed; the function calls itself to
    // look for repeats from the start. For example {"a", "--quiet", "--quiet", "--", "--quiet"}
    // becomes {"a", "--", "--quiet"}. The inner result is dropped because one hit already makes
    // the answer true.
    args.erase(arg);
    takeQuiet(args);
    return true;
  }
  return false;
}

// Silences the log for the rest of the run; standard output stays as it is.
void silenceLog() { ZQLog::setOutput(nullptr, ZQLog::Style::Bare); }

// Works in two steps: options before the command word are handled here from left to right, then
// everything after that word goes to the command. Since --help and --version return at once,
// options to their right are not looked at.
int run(const ZQCliArgs& args) {
  size_t next = 0;
  bool quiet = false;

  // The first argument without leading dashes ends the options and is taken as the command. A bare
  // "--" here doesn't end them; it is reported as an unknown option.
  while (next < args.size() && args[next].starts_with("--")) {
    std::string option = args[next++];
    if (option == "--help") {
      printUsage(stdout);
      return kCliOk;
    }
    if (option == "--version") {
      fmt::print(stdout, "fernlow-cli {}\n", FERNLOW_VERSION);
      return kCliOk;
    }
    if (option == "--quiet") {
      quiet = true;
      continue;
    }
    std::string value;
    if (option.starts_with("--deliverable=")) {
      // Nothing after the equals sign gives an empty value, which the test below rejects as an
      // unknown deliverable.
      value = option.substr(option.find('=') + 1);
    } else if (option == "--deliverable") {
      // This test has to come before the read of args[next]. The following word is taken whatever
      // it looks like, so "--deliverable --quiet" fails with an unknown deliverable "--quiet".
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
    // A copy, because args is const and --quiet may be added to or removed from the list below.
    ZQCliArgs rest(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    // Help is looked for before the command runs, so it works without a file or key. After "--"
    // the word is ordinary data: "search FILE -- --help" reaches the search.
    for (const std::string& arg : rest) {
      if (arg == "--") break;
      if (arg == "--help") {
        fmt::print(stdout, "usage: fernlow-cli {} {}\n    {}\n", command.name, command.usage, command.summary);
        return kCliOk;
      }
    }
    // load has a --quiet of its own, which also keeps its log off standard output.
    if (std::string_view(command.name) == "load") {
      // Put in front so that it stands before any "--" among the arguments.
      if (quiet) rest.insert(rest.begin(), "--quiet");
    } else if (takeQuiet(rest) || quiet) {
      silenceLog();
    }
    return command.run(command, rest);
  }
  return usageError(fmt::format("unknown command {}", cliShow(name)));
}

}  // namespace

int main(int argc, char** argv) {
  ZQMemory::growHeapInLargeSteps();
  ZQMemory::prepareForRunningOut();
  ZQLog::setOutput(stderr, ZQLog::Style::Bare);
  // Stays in force unless run() returns or the handler below sets another status.
  int status = kCliFailed;
  try {
    // The argument list is built inside the try block, so running out of memory while copying it
    // is handled as well.
    status = run(ZQCliArgs(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // The command's objects are gone by now, and with them their memory.
    status = ZQCliActivity::reportOutOfMemory();
  }
  ZQLog::flush();
  return status;
}
