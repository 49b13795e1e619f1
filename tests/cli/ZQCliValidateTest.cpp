// fernlow-cli validate: the codes of every person line, with the shipped
// rules or a rule file of the caller's.

#include "CliRun.h"

namespace {

// Runs validate on a text with two persons and a family and compares the code printed before each
// line: good, bad, badchild for a line with a bad one somewhere below it, or a dash when no rules
// could be loaded. The tests cover the built-in rules, a rule file of their own, rule files that
// fail to load, wrong command lines and the shared data files.
const char kFile[] =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Anna /Berg/\n2 GIVN Anna\n2 _MARNM Lind\n1 BIRT\n2 DATE 1900\n2 NOTE born at home\n"
    "1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 WIFE @I1@\n1 _STAT x\n"
    "0 @I2@ INDI\n1 SEX F\n1 RESI\n2 PLAC Ely\n"
    "0 TRLR\n";

}  // namespace

TEST(ZQCliValidate, PrintsEveryPersonLineWithItsCode) {
  const TempDir files("fernlow-validate");
  const std::string file = files.write("people.ged", kFile);
  CliRun run = runCli({"validate", file});
  EXPECT_EQ(run.status, 0) << run.err;
  // _MARNM is bad, which makes both NAME and the INDI above it badchild. The family's _STAT does
  // not show, since only the lines of persons are printed.
  EXPECT_EQ(run.out,
            "badchild\t0 @I1@ INDI\n"
            "badchild\t  1 NAME Anna /Berg/\n"
            "good\t    2 GIVN Anna\n"
            "bad\t    2 _MARNM Lind\n"
            "good\t  1 BIRT\n"
            "good\t    2 DATE 1900\n"
            "good\t    2 NOTE born at home\n"
            "good\t  1 FAMS @F1@\n"
            "good\t0 @I2@ INDI\n"
            "good\t  1 SEX F\n"
            "good\t  1 RESI\n"
            "good\t    2 PLAC Ely\n");

  // These rules allow only DATE and PLAC below an event, so NOTE turns bad and BIRT badchild. FAMS
  // and RESI are not named at all and are bad, and so is the PLAC below RESI, although PLAC is
  // allowed below BIRT.
  const std::string rules = files.write(
      "example.spec", "indi_record : INDI [ NAME [ GIVN SURN ] SEX event ] ;\nevent : ( BIRT DEAT ) [ DATE PLAC ] ;\n");
  // The option stands before the file here and after it in the next test; both orders must work.
  run = runCli({"validate", "--rules", rules, file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "badchild\t0 @I1@ INDI\n"
            "badchild\t  1 NAME Anna /Berg/\n"
            "good\t    2 GIVN Anna\n"
            "bad\t    2 _MARNM Lind\n"
            "badchild\t  1 BIRT\n"
            "good\t    2 DATE 1900\n"
            "bad\t    2 NOTE born at home\n"
            "bad\t  1 FAMS @F1@\n"
            "badchild\t0 @I2@ INDI\n"
            "good\t  1 SEX F\n"
            "bad\t  1 RESI\n"
            "bad\t    2 PLAC Ely\n");
}

TEST(ZQCliValidate, RuleFileThatDoesNotLoad) {
  const TempDir files("fernlow-validate");
  const std::string file = files.write("people.ged", kFile);
  // The same twelve lines as with working rules, each with a dash for its code: the persons are
  // still listed when the rules fail, and only the status and the message tell of it.
  const std::string dashes =
      "-\t0 @I1@ INDI\n-\t  1 NAME Anna /Berg/\n-\t    2 GIVN Anna\n-\t    2 _MARNM Lind\n-\t  1 BIRT\n"
      "-\t    2 DATE 1900\n-\t    2 NOTE born at home\n-\t  1 FAMS @F1@\n-\t0 @I2@ INDI\n-\t  1 SEX F\n"
      "-\t  1 RESI\n-\t    2 PLAC Ely\n";
  struct Case {
    const char* name;
    std::string rules;
    const char* log;  // a line the rule file logs, or nullptr
  };
  const Case cases[] = {
      {"missing", files.write("unused", "") + ".missing", nullptr},
      {"syntax error", files.write("broken.spec", "indi_record : INDI [ NAME ;"), nullptr},
      {"not ASCII", files.write("latin.spec", "indi_record : INDI [ NAME ] ; \xe9"), nullptr},
      {"leads back to itself", files.write("loop.spec", "indi_record : INDI [ a ] ; a : b ; b : a ;"),
       "Specification error: rule a refers back to itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = runCli({"validate", file, "--rules", c.rules});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, dashes);
    EXPECT_NE(run.err.find("fernlow-cli: cannot read or parse the rule file " + c.rules + "\n"), std::string::npos)
        << run.err;
    if (c.log) {
      EXPECT_NE(run.err.find(c.log), std::string::npos) << run.err;
    }
  }
}

TEST(ZQCliValidate, UsageErrors) {
  // A missing file name, an option without its value, a second file and an unknown option all give
  // 2; a file that cannot be read gives 1.
  EXPECT_EQ(runCli({"validate"}).status, 2);
  EXPECT_EQ(runCli({"validate", "a.ged", "--rules"}).status, 2);
  EXPECT_EQ(runCli({"validate", "a.ged", "b.ged"}).status, 2);
  EXPECT_EQ(runCli({"validate", "a.ged", "--strict"}).status, 2);
  const CliRun unreadable = runCli({"validate", "/nonexistent/a.ged"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.out, "");
}

TEST(ZQCliValidate, WorksOnEverySharedFile) {
  SKIP_WITHOUT_SHARED_DATA();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sharedDataDir())) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".ged" && extension != ".GED") continue;
    SCOPED_TRACE(entry.path().string());
    const CliRun run = runCli({"validate", entry.path().string()});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
      // Without a tab, find returns npos and the whole line is taken as the code, which then fails
      // the check unless it is a bare code.
      const std::string code = line.substr(0, line.find('\t'));
      // A dash is not accepted, so the rules must have loaded. The first wrong line ends the whole
      // test, which spares a failure for each line of a large file but leaves later files
      // unchecked.
      ASSERT_TRUE(code == "good" || code == "badchild" || code == "bad") << line;
    }
  }
}
