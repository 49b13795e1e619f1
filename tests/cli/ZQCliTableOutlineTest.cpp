// fernlow-cli table and outline end to end.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CliRun.h"

namespace {

// Runs table and outline on one small family of three persons and compares the whole output, byte
// for byte. Each test writes the text to its own file, hands a list of command lines with their
// expected output to expectOutputs, then checks one failing command and removes the file. The text
// holds one tag, _UID, that validation marks, and a place, MA, that one deliverable spells out.
const char* const kFile =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Ely\n1 _UID 77\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 BIRT\n2 DATE 1898\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Åsa /Smith/\n1 SEX F\n1 DEAT\n2 DATE 1990\n2 PLAC MA\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

// A file of the test's own: the tests run side by side, and so may two runs.
std::string writeFile() {
  // The process id keeps two runs apart and the test's name keeps the tests of one run apart.
  const std::string path = testing::TempDir() + "fernlow-cli-table-outline-" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                           std::to_string(getpid()) + ".ged";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a command reads it.
  std::ofstream(path, std::ios::binary) << kFile;
  return path;
}

// A command line and all that it must print.
struct Case {
  std::vector<std::string> args;
  const char* out;
};

// Each command succeeds and prints exactly its output.
template <size_t N>
void expectOutputs(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const CliRun run = runCli(c.args);
    // On failure the message shows standard error, where the command says what went wrong.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

}  // namespace

TEST(ZQCliTableOutline, Table) {
  const std::string path = writeFile();
  // A row has eight fields, and empty ones keep their tabs. Clicks apply in the order given and
  // the last one decides the main order. --validate appends three colour fields to each row. With
  // powerpc the place MA is printed as Massachusetts.
  const Case cases[] = {
      {{"table", path},
       "I1\tSmith, John\t1900\tEly\t\t\t\t\n"
       "I2\tJones, Mary\t1898\t\t\t\t\t\n"
       "I3\tSmith, Åsa\t\t\t1990\tMA\tSmith, John\tJones, Mary\n"},
      {{"table", path, "--click", "birthYear", "--click", "father", "--click", "birthYear"},
       "I3\tSmith, Åsa\t\t\t1990\tMA\tSmith, John\tJones, Mary\n"
       "I1\tSmith, John\t1900\tEly\t\t\t\t\n"
       "I2\tJones, Mary\t1898\t\t\t\t\t\n"},
      {{"table", path, "--validate", "--click", "name"},
       "I2\tJones, Mary\t1898\t\t\t\t\t\tblack\tblack\tblack\n"
       "I3\tSmith, Åsa\t\t\t1990\tMA\tSmith, John\tJones, Mary\tblack\torange\tblack\n"
       "I1\tSmith, John\t1900\tEly\t\t\t\t\torange\tblack\tblack\n"},
      {{"--deliverable", "powerpc", "table", path, "--click", "deathPlace"},
       "I3\tSmith, Åsa\t\t\t1990\tMassachusetts\tSmith, John\tJones, Mary\n"
       "I2\tJones, Mary\t1898\t\t\t\t\t\n"
       "I1\tSmith, John\t1900\tEly\t\t\t\t\n"},
  };
  expectOutputs(cases);
  CliRun run = runCli({"table", path, "--click", "glunk"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no column glunk"), std::string::npos) << run.err;
  // Reached even when a check above fails, since EXPECT does not leave the test; otherwise each
  // failing run would leave a file under a new process id.
  std::filesystem::remove(path);
}

TEST(ZQCliTableOutline, Outline) {
  const std::string path = writeFile();
  // Labelled, a BIRT line carries a summary of its children, "1 JAN 1900, Ely"; --expand-all
  // leaves the bare label. With --validate the _UID line is red, and the person above it turns
  // orange because of it.
  const Case cases[] = {
      {{"outline", path, "@I1@"},
       "0 @I1@ INDI\n  1 NAME John /Smith/\n  1 SEX M\n  1 BIRT\n    2 DATE 1 JAN 1900\n    2 PLAC Ely\n"
       "  1 _UID 77\n  1 FAMS @F1@\n"},
      {{"outline", path, "@I1@", "--labelled"},
       "Person\n  Name: John /Smith/\n  Sex: M\n  Birth: 1 JAN 1900, Ely\n    Date: 1 JAN 1900\n    Place: Ely\n"
       "  _uid: 77\n  fams: @F1@\n"},
      {{"outline", path, "@I1@", "--labelled", "--expand-all", "--validate"},
       "orange\tPerson\nblack\t  Name: John /Smith/\nblack\t  Sex: M\nblack\t  Birth\nblack\t    Date: 1 JAN 1900\n"
       "black\t    Place: Ely\nred\t  _uid: 77\nblack\t  fams: @F1@\n"},
      {{"--deliverable", "powerpc", "outline", path, "@I3@", "--labelled"},
       "Person\n  Name: Åsa /Smith/\n  Sex: F\n  Death: 1990, MA\n    Date: 1990\n    Place: MA\n"
       "  FamAsChild: @F1@\n"},
  };
  expectOutputs(cases);
  // A key without its at-signs is taken as with them, so only an unknown key fails.
  CliRun run = runCli({"outline", path, "I99"});
  // An unknown person gives 1, while the unknown column in the table test gives 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("fernlow-cli: no person with key I99 in "), std::string::npos) << run.err;
  std::filesystem::remove(path);
}
