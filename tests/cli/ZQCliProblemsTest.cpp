// fernlow-cli problems: its lines, its JSON, its exit statuses; --quiet on
// every command.

#include <fstream>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"

namespace {

// Runs the problems command on small GEDCOM texts and compares its tab-separated lines, its JSON
// and its exit status; a second test runs four commands with and without --quiet and requires that
// only standard error differs. Fixtures go through writeFixture, whose returned path is passed to
// runCli. The fixture names are fixed, so writing the same name again replaces the earlier file.
std::string writeFixture(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "fernlow-problems-" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

TEST(ZQCliProblems, LinesJsonAndExitStatuses) {
  const std::string broken = writeFixture("broken.ged",
                                          "0 HEAD\n0 @I1@ INDI\n1 NAME A\tB /C/\n1 FAMS @F9@\n0 @I2@ INDI\n0 TRLR\n");
  const std::string doubtful = writeFixture("doubtful.ged", "0 HEAD\n0 @I2@ INDI\n0 TRLR\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"problems", broken},
       3,
       "4\terror\tmissing-record\t@I1@\tFAMS @F9@ points to no record\n"
       "5\twarning\tmissing-name\t@I2@\t@I2@ has no name\n"},
      {{"problems", doubtful}, 0, "2\twarning\tmissing-name\t@I2@\t@I2@ has no name\n"},
      {{"problems", "/nonexistent/file.ged"}, 1, ""},
      {{"problems"}, 2, ""},
      {{"problems", doubtful, "--bogus"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
  }

  const CliRun json = runCli({"problems", broken, "--json", "--quiet"});
  EXPECT_EQ(json.status, 3);
  EXPECT_EQ(json.err, "");
  const nlohmann::json array = nlohmann::json::parse(json.out);
  // An ASSERT, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array[0]["line"], 4);
  EXPECT_EQ(array[0]["severity"], "error");
  EXPECT_EQ(array[0]["kind"], "missing-record");
  EXPECT_EQ(array[0]["key"], "@I1@");
  EXPECT_EQ(array[0]["message"], "FAMS @F9@ points to no record");
}

TEST(ZQCliProblems, QuietSilencesTheLogOfEveryCommand) {
  const std::string file = writeFixture("quiet.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"record", file, "@I1@", "--quiet"}, {"--quiet", "search", file, "A"},
        {"table", "--quiet", file}, {"problems", file, "--validate", "--quiet"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    // Drops the flag wherever it stands, so the two runs differ in nothing else.
    const CliRun loud = runCli([&] {
      std::vector<std::string> without;
      for (const std::string& arg : args)
        if (arg != "--quiet") without.push_back(arg);
      return without;
    }());
    const CliRun quiet = runCli(args);
    // Without a log in the loud run, an empty one in the quiet run would prove nothing.
    EXPECT_NE(loud.err, "");
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, loud.out);
    EXPECT_EQ(quiet.status, loud.status);
  }
}
