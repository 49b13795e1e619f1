// The consistency checks where links and keys are unusual: keys that
// several kinds of record share, a family with many links, and a person
// whose key is GEDCOM 7.0's null pointer. The load's log and the problems
// list, exactly and in order.

#include "CliRun.h"

namespace {

struct ChecksCase {
  const char* fixture;
  const char* log;       // the load's output after the character-set lines
  const char* problems;  // fernlow-cli problems
};

const ChecksCase kCases[] = {
    // Keys that records of several kinds share: each kind's first record of
    // a key is the one its links find (the INDI @X1@ after the NOTE @X1@,
    // the SOUR @X3@ after the INDI @X3@), while the reference check judges
    // a link by the key's first record. A person without a key is checked
    // for the kinds it links to but is no person of the set. @F1@ has more
    // links than a scan serves: repeated children, a child who is also
    // husband, a child that names the family twice and as FAMS, links to a
    // note, to no record and without value.
    {"checks-shared-keys.ged",
     "just added error multiplyDefinedKey at line 4 with arg INDI @X1@\n"
     "just added error multiplyDefinedKey at line 14 with arg INDI @X2@\n"
     "just added error multiplyDefinedKey at line 19 with arg SOUR @X3@\n"
     "just added error missingKey at line 21 with arg INDI record with no key\n"
     "record with key @X1@ does exist but has wrong type\n"
     "record with key @X1@ does exist but has wrong type\n"
     "record with key @X2@ does exist but has wrong type\n"
     "record with key @X1@ does exist but has wrong type\n"
     "record with key @X3@ does exist but has wrong type\n"
     "record with key @X3@ does exist but has wrong type\n"
     "record with key @X3@ does exist but has wrong type\n"
     "record with key @X1@ does exist but has wrong type\n"
     "just added error undefinedKey at line 8 with arg FAM @X1@\n"
     "just added error undefinedKey at line 8 with arg FAM @X1@\n"
     "just added error missingLink at line 4 with arg INDI @X1@ not in FAM @X1@ as CHIL\n"
     "just added error wrongRole at line 4 with arg INDI @X1@ in FAM @X2@ should be spouse\n"
     "just added error multipleRoles at line 4 with arg INDI @X1@ in FAM @X2@ multiple roles\n"
     "just added error wrongSex at line 14 with arg INDI @X2@ in FAM @X2@ should be female\n"
     "just added error wrongRole at line 54 with arg INDI @I2@ in FAM @F1@ as WIFE not CHILD\n"
     "just added error missingLink at line 54 with arg INDI @I2@ not in FAM @F1@ as CHIL\n"
     "just added error wrongRole at line 28 with arg INDI @I2@ in FAM @F1@ as WIFE not CHILD\n"
     "just added error wrongRole at line 58 with arg INDI @I3@ in FAM @F1@ as HUSB not CHILD\n"
     "just added error multipleRoles at line 58 with arg INDI @I3@ in FAM @F1@ multiple roles\n"
     "just added error wrongRole at line 44 with arg INDI @I3@ in FAM @F1@ as HUSB not CHILD\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @I3@ is CHIL in multiple FAMs\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: INDI @I4@ is CHIL in multiple FAMs\n"
     "just added error wrongRole at line 67 with arg INDI @I6@ in FAM @F1@ should be spouse\n"
     "just added error missingLink at line 98 with arg INDI @I16@ not in FAM @X2@ as CHIL\n"
     "after validating INDIs there are 20 errors\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @X2@ is FAMS in INDI @X1@ but should be FAMC four\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ in INDI @I1@ in multiple roles\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ is FAMC in INDI @I3@ but should be FAMS one\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ should be FAMS in INDI @I3@ but isn't two\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ is FAMC in INDI @I2@ but should be FAMS three\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ in INDI @I4@ in multiple roles\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ is FAMS in INDI @I6@ but should be FAMC four\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ in INDI @I6@ in multiple roles\n"
     "after validating FAMs there are 28 errors\n"
     "records: 26\n"
     "persons: 19\n"
     "families: 2\n"
     "sources: 1\n"
     "nodes: 102\n"
     "errors: 28\n",
     "4\terror\tduplicate-key\t@X1@\t@X1@ is the key of the NOTE record on line 3 and again of the INDI record on line 4; links to @X1@ go to the first\n"
     "7\terror\twrong-role\t@X1@\t@X1@ is a spouse in @X2@, but @X2@ lists @X1@ as a child\n"
     "7\terror\tmultiple-roles\t@X1@\t@X2@ lists @X1@ 2 times: 1 as husband, 1 as child\n"
     "8\terror\twrong-record-kind\t@X1@\tFAMC @X1@ points to a note, not to a family\n"
     "10\terror\twrong-record-kind\t@X2@\tHUSB @X1@ points to a note, not to a person\n"
     "11\terror\twrong-record-kind\t@X2@\tWIFE @X2@ points to a family, not to a person\n"
     "12\terror\twrong-record-kind\t@X2@\tCHIL @X1@ points to a note, not to a person\n"
     "13\terror\twrong-record-kind\t@X2@\tSOUR @X3@ points to a person, not to a source\n"
     "14\terror\tduplicate-key\t@X2@\t@X2@ is the key of the FAM record on line 9 and again of the INDI record on line 14; links to @X2@ go to the first\n"
     "16\twarning\tsex-conflict\t@X2@\t@X2@ is the wife in @X2@ but is not recorded as female\n"
     "19\terror\tduplicate-key\t@X3@\t@X3@ is the key of the INDI record on line 17 and again of the SOUR record on line 19; links to @X3@ go to the first\n"
     "21\terror\tmissing-key\t\tthe INDI record on line 21 has no key, so nothing can point to it\n"
     "24\terror\twrong-record-kind\t\tFAMS @X3@ points to a person, not to a family\n"
     "25\terror\twrong-record-kind\t\tSOUR @X3@ points to a person, not to a source\n"
     "27\terror\tmultiple-roles\t@F1@\t@I1@ names @F1@ 2 times: 2 as FAMS\n"
     "30\terror\tmultiple-roles\t@F1@\t@I4@ names @F1@ 2 times: 2 as FAMC\n"
     "32\terror\tlink-not-returned\t@F1@\t@F1@ lists @I5@ as a child, but @I5@ has no FAMC @F1@\n"
     "33\terror\tmultiple-roles\t@F1@\t@I6@ names @F1@ 2 times: 1 as FAMC, 1 as FAMS\n"
     "45\terror\twrong-record-kind\t@F1@\tCHIL @X1@ points to a note, not to a person\n"
     "45\terror\tlink-not-returned\t@F1@\t@F1@ lists @X1@ as a child, but @X1@ has no FAMC @F1@\n"
     "46\terror\tmissing-record\t@F1@\tCHIL NOBODY points to no record\n"
     "47\terror\tmissing-record\t@F1@\tCHIL has no key to point to\n"
     "48\terror\twrong-record-kind\t@F1@\tSOUR @X3@ points to a person, not to a source\n"
     "57\terror\twrong-role\t@I2@\t@I2@ is a child of @F1@, but @F1@ lists @I2@ as wife\n"
     "60\terror\twrong-role\t@I3@\t@I3@ is a child of @F1@, but @F1@ lists @I3@ as husband\n"
     "60\terror\tmultiple-roles\t@I3@\t@F1@ lists @I3@ 3 times: 1 as husband, 2 as child\n"
     "70\terror\twrong-role\t@I6@\t@I6@ is a spouse in @F1@, but @F1@ lists @I6@ as a child\n"
     "101\terror\tlink-not-returned\t@I16@\t@I16@ is a child of @X2@, but @X2@ does not list @I16@ as a child\n"},

    // GEDCOM 7.0, where @VOID@ is no link, yet a person has it as key: FAMC
    // @VOID@ and the family's HUSB @VOID@ are passed over, its WIFE and CHIL
    // @VOID@ name that person; @@I1@ is the escaped text "@I1@", a link.
    {"checks-void-key.ged",
     "just added error wrongSex at line 4 with arg INDI @VOID@ in FAM @F1@ should be male\n"
     "just added error wrongRole at line 4 with arg INDI @VOID@ in FAM @F1@ should be spouse\n"
     "just added error multipleRoles at line 4 with arg INDI @VOID@ in FAM @F1@ multiple roles\n"
     "after validating INDIs there are 3 errors\n"
     "DEPRECATED call to ZQGedcomErrors addObject with string: FAM @F1@ is FAMS in INDI @VOID@ but should be FAMC four\n"
     "after validating FAMs there are 4 errors\n"
     "records: 6\n"
     "persons: 2\n"
     "families: 2\n"
     "sources: 0\n"
     "nodes: 20\n"
     "errors: 4\n",
     "7\terror\tsex-conflict\t@VOID@\t@VOID@ is the husband in @F1@ but is recorded as female\n"
     "7\terror\twrong-role\t@VOID@\t@VOID@ is a spouse in @F1@, but @F1@ lists @VOID@ as a child\n"
     "7\terror\tmultiple-roles\t@VOID@\t@F1@ lists @VOID@ 3 times: 1 as husband, 1 as wife, 1 as child\n"},
};

}  // namespace

TEST(ZQCliChecksUnusualKeys, ReportsInOrder) {
  for (const ChecksCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const CliRun load = runCli({"load", fixture(c.fixture)});
    EXPECT_EQ(load.status, 0);
    // The log follows the character-set lines.
    EXPECT_TRUE(load.out.ends_with(std::string("isAscii:1 isAnsel:1 isUtf8:1\n") + c.log)) << load.out;
    const CliRun problems = runCli({"problems", fixture(c.fixture)});
    EXPECT_EQ(problems.status, 3);  // errors found
    EXPECT_EQ(problems.out, c.problems);
  }
}
