// A file that declares GEDCOM 7.x is read with 7.0's @VOID@ (the null
// pointer: no record, never a missing one) and "@@" (a leading "@@" stands
// for one "@"); a file of another version keeps both as written.

#include <algorithm>

#include "ZQGedcomErrors.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

// Seven lines point to @VOID@, four under the person and three under the family. The count of
// seven in the test for other versions rests on this, so a pointer added here changes that number.
const char* kRecords =
    "0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n1 FAMC @VOID@\n1 FAMS @VOID@\n1 ASSO @VOID@\n2 ROLE FRIEND\n"
    "1 NOTE @@me and @I are handles\n2 CONT @@@@ has four\n1 SOUR @VOID@\n"
    "0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE @VOID@\n1 CHIL @VOID@\n0 TRLR\n";

struct Loaded {
  std::vector<std::string> log;
  int32_t errors;
  std::string note;
  std::string cont;
  std::string famc;
};

// Loads the same records under a header that declares the given version, then copies the log, the
// error count and the values out, because the capture, the error list and the record set all end
// with this call.
Loaded load(const char* version) {
  ZQLogCapture capture;
  ZQGedcomErrors errors;
  const ZQText text = u16(std::string("0 HEAD\n1 GEDC\n2 VERS ") + version + "\n" + kRecords);
  ZQGedcomRecordSet recordSet(ZQTextView(text), &errors);
  // Record 0 is the header, so the person is record 1.
  const ZQGedcomRecord& person = *(*recordSet.records())[1];
  const ZQNode& root = *person.root();
  Loaded loaded{capture.lines(), errors.count(), "", "", ""};
  for (const ZQNodeRef& line : *root.children()) {
    if (line->name() == u"NOTE") {
      loaded.note = u8(*line->value());
      // The first line under NOTE has to be its CONT line, or this reads another value.
      loaded.cont = u8(*(*line->children())[0]->value());
    }
    if (line->name() == u"FAMC") loaded.famc = u8(*line->value());
  }
  // Drops the one kind of line that is expected even from a faultless load, so that the log can be
  // compared with an empty list.
  std::erase_if(loaded.log, [](const std::string& line) { return line.starts_with("after validating"); });
  return loaded;
}

}  // namespace

TEST(ZQGedcom7Values, VoidIsTheNullPointerAndAtAtOneAt) {
  for (const char* version : {"7.0", "7.1"}) {
    SCOPED_TRACE(version);
    const Loaded loaded = load(version);
    EXPECT_EQ(loaded.log, std::vector<std::string>());
    EXPECT_EQ(loaded.errors, 0);
    EXPECT_EQ(loaded.note, "@me and @I are handles");
    EXPECT_EQ(loaded.cont, "@@@ has four");
    EXPECT_EQ(loaded.famc, "@VOID@");  // shown as written
  }
}

TEST(ZQGedcom7Values, OtherVersionsKeepBothAsWritten) {
  const Loaded loaded = load("5.5.1");
  EXPECT_EQ(loaded.note, "@@me and @I are handles");
  EXPECT_EQ(loaded.cont, "@@@@ has four");
  // One line for each @VOID@ pointer in kRecords: FAMC, FAMS, ASSO and SOUR of the person, HUSB,
  // WIFE and CHIL of the family.
  EXPECT_EQ(std::count(loaded.log.begin(), loaded.log.end(), "record with key @VOID@ does not exist"), 7);
  EXPECT_GT(loaded.errors, 0);
}

TEST(ZQGedcom7Values, DeclarationIsReadFromTheHeaderOnly) {
  struct Case {
    const char* text;
    bool gedcom7;
  };
  // The major version must be exactly 7, alone or before a dot, so 70 is refused. The VERS line
  // counts only below GEDC within the first record.
  const Case kCases[] = {
      {"0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n", true},
      {"0 HEAD\n1 GEDC\n2 VERS 7\n", true},
      {"0 HEAD\n1 GEDC\n2 VERS 7.0.14\n", true},
      {"0 HEAD\n1 GEDC\n2 VERS 70\n", false},
      {"0 HEAD\n1 SOUR X\n2 VERS 7.0\n1 GEDC\n2 VERS 5.5.1\n", false},  // a program's version, not GEDCOM's
      {"0 HEAD\n0 @I1@ INDI\n1 GEDC\n2 VERS 7.0\n", false},
      {"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZQGedcomRecordSet::declaresGedcom7(u16(c.text)), c.gedcom7);
  }
}
