// The consistency checks as fernlow-cli load prints them: one fixture per
// kind of check, its edge cases side by side, against the exact sequence of
// log lines and reports.

#include "CliRun.h"

namespace {

struct ChecksCase {
  const char* fixture;
  const char* output;
};

const ChecksCase kCases[] = {
    // Every link resolves and has its kind: only the two summary lines.
    {"checks-sound.ged",
     "after validating INDIs there are 0 errors\n"
     "after validating FAMs there are 0 errors\n"
     "records: 11\npersons: 4\nfamilies: 2\nsources: 1\nnodes: 43\nerrors: 0\n"},

    // References. HEAD's SUBM and NOTE pass whatever they name, its SOUR
    // must name a source and @X1@ is judged by its first record, a note;
    // in a person NOTE, ASSO and SOUR to a person are the wrong kind at
    // level 1, while below it (2 SOUR @I2@) only existence counts; @@ is not
    // a cross-reference, "@ @" is; a family's CHIL and SOUR must name a
    // person and a source; a NOTE record's links pass. The person side
    // then reports the SOUR citations naming a person, and FAMS naming a
    // source as an undefined family; the family side the family's SOUR.
    {"checks-references.ged",
     "just added error multiplyDefinedKey at line 11 with arg SOUR @X1@\n"
     "record with key @X1@ does exist but has wrong type\n"
     "record with key @N1@ does exist but has wrong type\n"
     "record with key @I2@ does exist but has wrong type\n"
     "record with key @I2@ does exist but has wrong type\n"
     "record with key @N9@ does not exist\n"
     "record with key @ @ does not exist\n"
     "record with key @S1@ does exist but has wrong type\n"
     "record with key @N1@ does exist but has wrong type\n"
     "record with key @N1@ does exist but has wrong type\n"
     "just added error undefinedKey at line 17 with arg SOUR @I2@ does not exist\n"
     "just added error undefinedKey at line 19 with arg SOUR @I2@ does not exist\n"
     "just added error undefinedKey at line 25 with arg FAM @S1@\n"
     "after validating INDIs there are 4 errors\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @F1@ has SOUR @N1@ that does not exist\n"
     "after validating FAMs there are 5 errors\n"
     "records: 11\npersons: 2\nfamilies: 1\nsources: 2\nnodes: 33\nerrors: 5\n"},

    // Persons. @I1@ is sound; @I2@'s only NAME has no value, @I3@ has no
    // NAME (line 0), @I4@'s second NAME has none (nothing); @I5@ is its
    // FAMC family's HUSB (reported at the person and at the HUSB line);
    // @I6@ is CHIL twice under one FAMC, @I7@ CHIL of two families; @I8@'s
    // FAMC names no family (twice undefined, then missing) and its second
    // is sound; @I9@'s FAMS names no family (once); @I10@ (SEX f) is HUSB,
    // @I11@ (SEX U) WIFE, @I12@ CHIL of its FAMS family; @I13@ has a text
    // SOUR, a level-2 SOUR to no source and a FAMC without value.
    {"checks-persons.ged",
     "record with key @F99@ does not exist\n"
     "record with key @F98@ does not exist\n"
     "record with key @S9@ does not exist\n"
     "record with key @I0@ does not exist\n"
     "just added error illegalName at line 8 with arg INDI @I2@\n"
     "just added error illegalName at line 0 with arg INDI @I3@\n"
     "just added error wrongRole at line 14 with arg INDI @I5@ in FAM @F3@ as HUSB not CHILD\n"
     "just added error missingLink at line 14 with arg INDI @I5@ not in FAM @F3@ as CHIL\n"
     "just added error wrongRole at line 58 with arg INDI @I5@ in FAM @F3@ as HUSB not CHILD\n"
     "just added error multipleRoles at line 18 with arg INDI @I6@ in FAM @F4@ multiple roles\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @I6@ is CHIL in multiple FAMs\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @I7@ is CHIL in multiple FAMs\n"
     "just added error undefinedKey at line 27 with arg FAM @F99@\n"
     "just added error undefinedKey at line 27 with arg FAM @F99@\n"
     "just added error missingLink at line 25 with arg INDI @I8@ not in FAM @F99@ as CHIL\n"
     "just added error undefinedKey at line 31 with arg FAM @F98@\n"
     "just added error wrongSex at line 32 with arg INDI @I10@ in FAM @F7@ should be male\n"
     "just added error wrongSex at line 36 with arg INDI @I11@ in FAM @F7@ should be female\n"
     "just added error wrongRole at line 40 with arg INDI @I12@ in FAM @F1@ should be spouse\n"
     "just added error undefinedKey at line 49 with arg FAM (null)\n"
     "just added error undefinedKey at line 49 with arg FAM (null)\n"
     "just added error missingLink at line 43 with arg INDI @I13@ not in FAM (null) as CHIL\n"
     "just added error undefinedKey at line 47 with arg SOUR @S9@ does not exist\n"
     "after validating INDIs there are 19 errors\n"
     "just added error undefinedKey at line 51 with arg INDI @I0@ undefined\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ is FAMS in INDI @I12@ but should be FAMC four\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F3@ is FAMC in INDI @I5@ but should be FAMS one\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F3@ should be FAMS in INDI @I5@ but isn't two\n"
     "after validating FAMs there are 23 errors\n"
     "records: 23\npersons: 13\nfamilies: 7\nsources: 1\nnodes: 70\nerrors: 23\n"},

    // Families. @F1@ is sound; @F2@'s HUSB names no person (its WIFE and
    // CHIL give nothing here); @F3@'s husband and wife have no FAMS (only
    // the husband counts); @F4@'s husband names it as FAMC and FAMS, @F5@'s
    // only as FAMC; @F6@'s wife names it as FAMC, its child as FAMS;
    // @F7@'s husband names it twice; @F8@ cites missing sources at levels 1
    // and 2 and a text; @F9@'s two husbands are judged one by one; @F10@'s
    // HUSB has no value. The person side reports its view of the same links
    // first.
    {"checks-families.ged",
     "record with key @I99@ does not exist\n"
     "record with key @I98@ does not exist\n"
     "record with key @I97@ does not exist\n"
     "record with key @S9@ does not exist\n"
     "record with key @S8@ does not exist\n"
     "just added error wrongRole at line 50 with arg INDI @I6@ in FAM @F4@ as HUSB not CHILD\n"
     "just added error missingLink at line 50 with arg INDI @I6@ not in FAM @F4@ as CHIL\n"
     "just added error wrongRole at line 14 with arg INDI @I6@ in FAM @F4@ as HUSB not CHILD\n"
     "just added error wrongRole at line 55 with arg INDI @I7@ in FAM @F5@ as HUSB not CHILD\n"
     "just added error missingLink at line 55 with arg INDI @I7@ not in FAM @F5@ as CHIL\n"
     "just added error wrongRole at line 16 with arg INDI @I7@ in FAM @F5@ as HUSB not CHILD\n"
     "just added error wrongRole at line 59 with arg INDI @I8@ in FAM @F6@ as WIFE not CHILD\n"
     "just added error missingLink at line 59 with arg INDI @I8@ not in FAM @F6@ as CHIL\n"
     "just added error wrongRole at line 18 with arg INDI @I8@ in FAM @F6@ as WIFE not CHILD\n"
     "just added error wrongRole at line 63 with arg INDI @I9@ in FAM @F6@ should be spouse\n"
     "after validating INDIs there are 10 errors\n"
     "just added error undefinedKey at line 7 with arg INDI @I99@ undefined\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F3@ should be FAMS in INDI @I4@ but isn't two\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F4@ is FAMC in INDI @I6@ but should be FAMS one\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F4@ in INDI @I6@ in multiple roles\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F5@ is FAMC in INDI @I7@ but should be FAMS one\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F5@ should be FAMS in INDI @I7@ but isn't two\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F6@ is FAMC in INDI @I8@ but should be FAMS three\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F6@ is FAMS in INDI @I9@ but should be FAMC four\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F7@ in INDI @I10@ in multiple roles\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @F8@ has SOUR @S9@ that does not exist\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @F8@ has SOUR @S8@ that does not exist\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F9@ should be FAMS in INDI @I12@ but isn't two\n"
     "just added error undefinedKey at line 32 with arg INDI (null) undefined\n"
     "after validating FAMs there are 23 errors\n"
     "records: 25\npersons: 12\nfamilies: 10\nsources: 1\nnodes: 79\nerrors: 23\n"},
};

// The output after the file source's character-set lines, which end with
// the "isAscii:" line.
std::string afterDecoding(const std::string& out) {
  const size_t decided = out.find("\nisAscii:");
  if (decided == std::string::npos) return out;
  const size_t end = out.find('\n', decided + 1);
  return end == std::string::npos ? std::string() : out.substr(end + 1);
}

}  // namespace

TEST(ZQCliChecks, ReportsInOrder) {
  for (const ChecksCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const CliRun run = runCli({"load", fixture(c.fixture)});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Histogram -- analyzeFile\n")) << run.out;
    EXPECT_EQ(afterDecoding(run.out), c.output);
    EXPECT_EQ(run.err, "");
  }
}

TEST(ZQCliChecks, SharedFilesEndWithTheCheckSummaries) {
  SKIP_WITHOUT_SHARED_DATA();
  for (const char* name : {"royal92.ged", "pres2020.ged"}) {
    SCOPED_TRACE(name);
    const CliRun run = runCli({"load", (sharedDataDir() / name).string()});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 8u);
    // The checks end the log: their summaries stand right before the six summary lines.
    EXPECT_TRUE(lines[lines.size() - 8].starts_with("after validating INDIs there are ")) << run.out;
    EXPECT_TRUE(lines[lines.size() - 7].starts_with("after validating FAMs there are ")) << run.out;
    EXPECT_TRUE(lines[lines.size() - 6].starts_with("records: "));
  }
}
