// fernlow-cli end to end: its exact output, exit statuses and messages.

#include <fstream>

#include "CliRun.h"

// Runs load, record, the help texts and wrong command lines, and checks exit status, standard
// output and standard error of each. It also feeds escape sequences through load and record, and
// loads every GEDCOM file in the shared data directory when there is one. The load summary, from
// "records:" to "errors:", is the part that --quiet leaves, so several checks lean on it.
TEST(ZQCli, LoadPrintsTheLogThenTheSummary) {
  const CliRun run = runCli({"load", fixture("cli-load.ged")});
  EXPECT_EQ(run.status, 0);
  // The load's log opens with the character-set detection of the file.
  EXPECT_TRUE(run.out.starts_with("Histogram -- analyzeFile\n")) << run.out;
  // When "isAscii:" is missing, find returns npos, and substr would throw on it. Taking the
  // smaller of npos and the size gives an empty tail, so the comparison below fails with a
  // readable message instead.
  const std::string tail = run.out.substr(std::min(run.out.size(), run.out.find("isAscii:")));
  // The final count of 4 is the four "just added error" lines: 14, 19, 20 and 22. Errors in the
  // file's content do not change the exit status, which stays 0.
  EXPECT_EQ(tail,
            "isAscii:1 isAnsel:1 isUtf8:1\n"
            "error: line syntax\n"
            "just added error lineSyntax at line 14\n"
            "error: illegal level\n"
            "just added error illegalLevel at line 19\n"
            "just added error multiplyDefinedKey at line 20 with arg INDI @I1@\n"
            "just added error missingKey at line 22 with arg NOTE record with no key\n"
            "after validating INDIs there are 4 errors\n"
            "after validating FAMs there are 4 errors\n"
            "records: 8\n"
            "persons: 3\n"
            "families: 1\n"
            "sources: 0\n"
            "nodes: 21\n"
            "errors: 4\n");
  EXPECT_EQ(run.err, "");
}

TEST(ZQCli, Statuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* outStart;  // nullptr: standard output stays empty
    const char* errStart;  // nullptr: standard error stays empty
  };
  const std::string sample = fixture("cli-load.ged");
  // load writes its log to standard output, while record writes it to standard error and keeps
  // standard output for the record. An unreadable file still gets a full summary, with zero
  // records and one error, but exits with 1. Options may stand before or after the command and its
  // file.
  const Case cases[] = {
      {{"load", sample, "--quiet"}, 0, "records: 8\n", nullptr},
      {{"--deliverable", "powerpc", "load", "--quiet", sample}, 0, "records: 8\n", nullptr},
      {{"load", "/no/such/file.ged"}, 1,
       "just added error cantReadSource at line 0\nrecords: 0\npersons: 0\nfamilies: 0\nsources: 0\nnodes: 0\n"
       "errors: 1\n",
       "fernlow-cli: cannot read /no/such/file.ged\n"},
      {{"record", sample, "@F1@"}, 0, "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n", "Histogram -- analyzeFile\n"},
      {{"record", sample, "@I2@", "--xml"}, 0,
       "<INDI>\n  <NAME>Mary /Jones/</NAME>\n  <SEX>F</SEX>\n  <FAMS>@F1@</FAMS>\n</INDI>\n", "Histogram -- analyzeFile\n"},
      {{"record", sample, "I99"}, 1, nullptr, "Histogram -- analyzeFile\n"},
      {{"--help"}, 0, "usage: fernlow-cli", nullptr},
      {{"load", "--help"}, 0, "usage: fernlow-cli load FILE [--quiet]", nullptr},
      {{}, 2, nullptr, "fernlow-cli: no command given\n"},
      {{"frobnicate"}, 2, nullptr, "fernlow-cli: unknown command frobnicate\n"},
      {{"load"}, 2, nullptr, "fernlow-cli: missing arguments\nusage: fernlow-cli load FILE [--quiet]\n"},
      {{"load", sample, "--loud"}, 2, nullptr, "fernlow-cli: unknown option --loud\n"},
      {{"record", sample}, 2, nullptr, "fernlow-cli: missing arguments\n"},
      {{"--deliverable", "arm", "load", sample}, 2, nullptr, "fernlow-cli: unknown deliverable arm"},
      {{"--deliverable"}, 2, nullptr, "fernlow-cli: --deliverable needs a value"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status);
    // Only the start is compared, as a log or a usage text may follow it.
    if (c.outStart)
      EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    else
      EXPECT_EQ(run.out, "");
    if (c.errStart)
      EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    else
      EXPECT_EQ(run.err, "");
  }
}

TEST(ZQCli, ValuesFromTheFileCannotReachTheTerminalRaw) {
  const std::string path = testing::TempDir() + "fernlow-cli-escape-" + std::to_string(getpid()) + ".ged";
  // The third line repeats the key @I1@ on purpose: the duplicate is logged with the line's text
  // as its argument, which carries the second escape sequence into load's output.
  std::ofstream(path) << "0 @I1@ INDI\n1 NAME Evil \x1b[2J /Name/\n0 @I1@ INDI\x1b]0;x\x07\n";
  const CliRun load = runCli({"load", path});
  EXPECT_NE(load.out.find("with arg INDI\\x1b]0;x\\x07 @I1@\n"), std::string::npos) << load.out;
  const CliRun record = runCli({"record", path, "@I1@"});
  // Of the two records with this key, the first is printed, so the sequence in its name is what
  // gets tested here.
  EXPECT_EQ(record.out, "0 @I1@ INDI\n1 NAME Evil \\x1b[2J /Name/\n");
  std::filesystem::remove(path);
}

TEST(ZQCli, LoadsEverySharedFile) {
  SKIP_WITHOUT_SHARED_DATA();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sharedDataDir())) {
    const std::string extension = entry.path().extension().string();
    // The comparison is exact, so a file ending in .Ged would be passed over.
    if (extension != ".ged" && extension != ".GED") continue;
    SCOPED_TRACE(entry.path().string());
    const CliRun run = runCli({"load", entry.path().string(), "--quiet"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("records: ")) << run.out;
    // The leading newline makes sure that errors stands on a line of its own after the records
    // line.
    EXPECT_NE(run.out.find("\nerrors: "), std::string::npos);
  }
}
