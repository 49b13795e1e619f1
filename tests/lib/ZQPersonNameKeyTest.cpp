// A person's name key, made with the parse of the first name and kept in
// the person when it is short: it must be the key the name itself gives,
// and the name index must list the person under it.

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

TEST(ZQPersonNameKey, IsTheKeyOfTheFirstName) {
  // ASCII keys are 5 units; upper-casing may make others longer ("ß" is "SS").
  const char16_t* const kNames[] = {
      u"John /Smith/", u"/Smith/",      u"John",          u"\u00e9mile /Zola/", u"\u00dfen /Stra\u00dfe/",
      u"\u0149x /\u00dfmith/", u"j /o/", u"\U0001F600 /A/", u"  /  /  ",        u"a /\u00e9/",
  };
  ZQLogCapture log;
  for (const char16_t* value : kNames) {
    SCOPED_TRACE(u8(value));
    const ZQText text = ZQText(u"0 @I1@ INDI\n1 NAME ") + value + u"\n1 NAME Other /Name/\n0 TRLR\n";
    const ZQGedcomRecordSet set(ZQTextView(text), nullptr);
    ASSERT_EQ(set.numIndis(), 1);
    const ZQGedcomIndiRecord& person = *set.indiByIndex(0);
    const ZQText key = ZQGedcomName(ZQTextView(value)).key();
    EXPECT_EQ(u8(person.nameKey()), u8(key));
    EXPECT_EQ(u8(person.gedcomName()->key()), u8(key));
    const auto* listed = set.indisWithNameKey(key);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(*listed, std::vector<ZQTextView>{u"@I1@"});
  }
}
