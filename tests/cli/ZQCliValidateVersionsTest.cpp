// fernlow-cli validate, table --validate and outline --validate with the
// rules of the declared version, of a version given with --against, and the
// bad lines alone with --problems.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"

namespace {

// Checks which rules validate, table and outline apply: those of the version the file declares, of
// the version given with --against, or of a file given with --rules. Each test holds one
// TempFiles, which makes a directory, writes texts into it and deletes it all when the test ends,
// also after a failure. The directory is named by process id alone, so two of these alive at once
// in one process would share it, and the first to go would delete the other's files.
class TempFiles {
 public:
  TempFiles()
      : dir_(std::filesystem::path(testing::TempDir()) / ("fernlow-versions-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~TempFiles() { std::filesystem::remove_all(dir_); }
  std::string write(const char* name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

 private:
  std::filesystem::path dir_;
};

// A 5.5.1 file: MAP is 5.5.1's, _UID no version's.
const char kFile551[] =
    "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n1 SUBM @U1@\n"
    "0 @U1@ SUBM\n1 NAME S\n"
    "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 PLAC Ely\n3 MAP\n4 LATI N52.4\n4 LONG E0.3\n1 _UID 12\n"
    "0 TRLR\n";

}  // namespace

TEST(ZQCliValidateVersions, DeclaredVersionDecidesUnlessOneIsGiven) {
  TempFiles files;
  const std::string file = files.write("v551.ged", kFile551);
  // Only _UID is bad, and it sits directly below the person, so the INDI line alone becomes
  // badchild.
  const std::string declared =
      "badchild\t0 @I1@ INDI\n"
      "good\t  1 NAME Anna /Berg/\n"
      "good\t  1 BIRT\n"
      "good\t    2 PLAC Ely\n"
      "good\t      3 MAP\n"
      "good\t        4 LATI N52.4\n"
      "good\t        4 LONG E0.3\n"
      "bad\t  1 _UID 12\n";
  CliRun run = runCli({"validate", file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, declared);
  // Naming the declared version, or giving its rule file by path, must change nothing.
  EXPECT_EQ(runCli({"validate", file, "--against", "5.5.1"}).out, declared);
  EXPECT_EQ(runCli({"validate", file, "--rules", std::string(FERNLOW_SOURCE_DIR) + "/app/resources/Gedcom5.5.1.spec"}).out,
            declared);

  // 5.5 has no MAP, so MAP and the two lines below it are bad, and PLAC and BIRT above it become
  // badchild. This also covers the form with an equals sign.
  run = runCli({"validate", file, "--against=5.5"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "badchild\t0 @I1@ INDI\n"
            "good\t  1 NAME Anna /Berg/\n"
            "badchild\t  1 BIRT\n"
            "badchild\t    2 PLAC Ely\n"
            "bad\t      3 MAP\n"
            "bad\t        4 LATI N52.4\n"
            "bad\t        4 LONG E0.3\n"
            "bad\t  1 _UID 12\n");
}

TEST(ZQCliValidateVersions, ProblemsListsTheBadLinesOfEveryRecord) {
  TempFiles files;
  // Puts a family before the trailer. 6 is the length of "0 TRLR", which the new text repeats at
  // its end, so the line break after it stays in place.
  const std::string file = files.write(
      "v551.ged", std::string(kFile551).replace(std::string(kFile551).find("0 TRLR"), 6, "0 @F1@ FAM\n1 _STAT x\n0 TRLR"));
  CliRun run = runCli({"validate", file, "--problems"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.out,
            "17\tbad\tuser tag _UID; GEDCOM 5.5.1 does not define it\t1 _UID 12\n"
            "19\tbad\tuser tag _STAT; GEDCOM 5.5.1 does not define it\t1 _STAT x\n");
  EXPECT_NE(run.err.find("fernlow-cli: Validated against GEDCOM 5.5.1, the version the file declares\n"),
            std::string::npos)
      << run.err;

  run = runCli({"validate", file, "--problems", "--against", "7.0"});
  // Status 3 means that bad lines were found, whereas plain validate exits 0 with bad lines in its
  // output.
  EXPECT_EQ(run.status, 3);
  // A line of the header, so --problems judges that record as well.
  EXPECT_NE(run.out.find("\tbad\tCHAR is not a GEDCOM 7.0 tag\t1 CHAR UTF-8\n"), std::string::npos) << run.out;

  const std::string clean = files.write("clean.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n");
  run = runCli({"validate", clean, "--problems"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(ZQCliValidateVersions, UsageErrors) {
  TempFiles files;
  const std::string file = files.write("v551.ged", kFile551);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The version is checked even where it would have no effect: the outline case has no --validate
  // and must still fail.
  const Case kCases[] = {
      {{"validate", file, "--against", "5.5.5"}, "fernlow-cli: --against takes 5.5, 5.5.1 or 7.0, not 5.5.5\n"},
      {{"validate", file, "--against"}, "fernlow-cli: --against needs a version: 5.5, 5.5.1 or 7.0\n"},
      {{"validate", file, "--against", "7.0", "--rules", file}, "fernlow-cli: give --rules or --against, not both\n"},
      {{"table", file, "--validate", "--against", "6"}, "fernlow-cli: --against takes 5.5, 5.5.1 or 7.0, not 6\n"},
      {{"outline", file, "@I1@", "--against", "x"}, "fernlow-cli: --against takes 5.5, 5.5.1 or 7.0, not x\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // comes first on standard error.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

TEST(ZQCliValidateVersions, TableAndOutlineTakeTheRulesOptions) {
  TempFiles files;
  const std::string file = files.write("v551.ged", kFile551);
  // The name cell is orange either way (the _UID line); MAP is red only in 5.5.
  EXPECT_EQ(runCli({"table", file, "--validate"}).out, runCli({"table", file, "--validate", "--against", "5.5.1"}).out);
  CliRun run = runCli({"outline", file, "@I1@", "--expand-all", "--validate"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Six spaces are two for each level, and MAP is at level 3.
  EXPECT_NE(run.out.find("black\t      3 MAP\n"), std::string::npos) << run.out;
  run = runCli({"outline", file, "@I1@", "--expand-all", "--validate", "--against", "5.5"});
  EXPECT_NE(run.out.find("red\t      3 MAP\n"), std::string::npos) << run.out;
  // MAP is allowed here but nothing below it, so LATI must turn red; this shows that the caller's
  // rules replace those of the declared version.
  const std::string rules = files.write("own.spec", "indi_record : INDI [ NAME BIRT [ PLAC [ MAP ] ] ] ;\n");
  run = runCli({"outline", file, "@I1@", "--expand-all", "--validate", "--rules=" + rules});
  EXPECT_NE(run.out.find("red\t        4 LATI N52.4\n"), std::string::npos) << run.out;
}
