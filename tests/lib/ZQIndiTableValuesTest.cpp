#include "ZQIndiTableValues.h"

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"

namespace {

// Persons whose events stand where a one-pass reading could go wrong: a
// baptism before the birth, a birth without a date, two births, events
// below level 1 or in another case, a burial before the death, places
// that end with a country (which log), empty and absent values.
constexpr const char* kPersons =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 BAPT\n2 DATE 1901\n1 BIRT\n2 DATE 1900\n2 PLAC Ely, Cambs, England\n"
    "0 @I2@ INDI\n1 BIRT\n2 PLAC York, Canada\n1 CHR\n2 DATE ABT 1850\n1 BAPM\n2 DATE 1849\n"
    "0 @I3@ INDI\n1 BIRT\n1 BIRT\n2 DATE 1777\n2 PLAC Bath\n1 BURI\n2 DATE 1830\n1 DEAT\n2 PLAC Wells, United States\n"
    "0 @I4@ INDI\n1 EVEN\n2 BIRT\n3 DATE 1600\n1 birt\n2 DATE 1601\n1 DEAT\n2 DATE\n2 PLAC\n1 BURI\n2 DATE 1650\n"
    "0 @I5@ INDI\n1 NAME No /Events/\n"
    "0 @I6@ INDI\n1 DEAT\n2 DATE 1 JAN 2000\n2 PLAC United States\n2 PLAC Leeds\n"
    "0 TRLR\n";

std::string shown(ZQOptTextView text) { return text ? toUtf8(*text) : "<absent>"; }

}  // namespace

TEST(ZQIndiTableValuesTest, AnswersAsTheAccessorsWithTheirLog) {
  for (const ZQDeliverableKind kind : {ZQDeliverableKind::Intel, ZQDeliverableKind::PowerPC}) {
    DeliverableScope deliverable(kind);
    SCOPED_TRACE(kind == ZQDeliverableKind::Intel ? "intel" : "powerpc");
    std::unique_ptr<ZQGedcomRecordSet> set;
    {
      ZQLogCapture quiet;
      set = std::make_unique<ZQGedcomRecordSet>(u16(kPersons), nullptr);
    }
    for (const ZQGedcomIndiRecord* person : set->indiRecords()) {
      SCOPED_TRACE(u8opt(person->key()));
      ZQLogCapture accessorsLog;
      const ZQOptText birthYear = person->birthYear();
      const ZQOptText birthPlace = person->birthPlace();
      const ZQOptText deathYear = person->deathYear();
      const ZQOptText deathPlace = person->deathPlace();
      const std::vector<std::string> expectedLog = accessorsLog.lines();
      accessorsLog.clear();
      const ZQIndiTableValues values = ZQIndiTableValues::of(*person);
      EXPECT_EQ(shown(values.birthYear), shown(birthYear));
      EXPECT_EQ(shown(values.birthPlace), shown(birthPlace));
      EXPECT_EQ(shown(values.deathYear), shown(deathYear));
      EXPECT_EQ(shown(values.deathPlace), shown(deathPlace));
      EXPECT_EQ(accessorsLog.lines(), expectedLog);
    }
  }
}

TEST(ZQIndiTableValuesTest, ReadsTheFirstOfEachEvent) {
  ZQLogCapture quiet;
  const ZQGedcomRecordSet set(u16(kPersons), nullptr);
  struct Case {
    size_t person;
    const char* birthYear;
    const char* birthPlace;
    const char* deathYear;
    const char* deathPlace;
  };
  const Case kCases[] = {
      {0, "1900", "England", "<absent>", "<absent>"},
      {1, "1850", "York", "<absent>", "<absent>"},  // the first BIRT has no DATE: CHR comes before BAPM
      {2, "<absent>", "<absent>", "1830", "Wells"},  // only the first BIRT counts
      {3, "<absent>", "<absent>", "1650", "<absent>"},
      {4, "<absent>", "<absent>", "<absent>", "<absent>"},
      {5, "<absent>", "<absent>", "2000", "United States"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.person);
    const ZQIndiTableValues values = ZQIndiTableValues::of(*set.indiRecords()[c.person]);
    EXPECT_EQ(shown(values.birthYear), c.birthYear);
    EXPECT_EQ(shown(values.birthPlace), c.birthPlace);
    EXPECT_EQ(shown(values.deathYear), c.deathYear);
    EXPECT_EQ(shown(values.deathPlace), c.deathPlace);
  }
}
