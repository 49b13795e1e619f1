// The word search the window falls back to when the name search finds nobody.

#include "TestSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQNameWordSearch.h"
#include "platform/ZQLog.h"

TEST(ZQNameWordSearch, EveryTypedWordStartsAWordOfTheName) {
  struct Case {
    const char16_t* typed;
    const char16_t* name;
    bool matches;
  };
  const Case cases[] = {
      {u"Victoria", u"Victoria /Hanover/", true},
      {u"/Windsor/", u"Elizabeth /Windsor/", true},
      {u"Wind", u"Elizabeth /Windsor/", true},
      {u"J /Sm/", u"John /Smith/", true},
      {u"J /Sm/", u"Jane /Smythe/", true},
      {u"sm j", u"John /Smith/", true},            // any order, case ignored
      {u"ohn", u"John /Smith/", false},            // the start of a word only
      {u"John Smithson", u"John /Smith/", false},  // every word must fit
      {u"amelie dupre", u"Amélie /Dupré/", true},  // accents ignored both ways
      {u"AMÉLIE", u"Amelie /Dupre/", true},
      {u"Åsa", u"asa /Smith/", true},
      {u"Mary Anne", u"Mary-Anne /O'Brien/", true},  // punctuation separates words
      {u"o br", u"Mary-Anne /O'Brien/", true},
      {u"Ива", u"Иван /Петров/", true},             // other scripts fold too
      {u"ИВАН петр", u"Иван /Петров/", true},
      {u"", u"John /Smith/", false},
      {u"/ /", u"John /Smith/", false},
      {u"John", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.typed) + " in " + u8(c.name));
    EXPECT_EQ(ZQNameWordSearch(c.typed).matches(c.name), c.matches);
  }
}

TEST(ZQNameWordSearch, FallsBackOnlyWhenTheNameSearchFindsNobody) {
  const ZQText text =
      u"0 HEAD\n"
      u"0 @I1@ INDI\n1 NAME John /Smith/\n"
      u"0 @I2@ INDI\n1 NAME Jane /Smythe/\n"
      u"0 @I3@ INDI\n1 NAME Bob /Jones/\n1 NAME Jack /Smart/\n"  // a later NAME counts too
      u"0 @I4@ INDI\n1 SEX M\n"                                  // no name at all
      u"0 @I5@ INDI\n1 NAME Amy /Smith/\n"
      u"0 TRLR\n";
  ZQLogCapture capture;
  ZQGedcomErrors errors;
  ZQGedcomRecordSet records(ZQTextView(text), &errors);
  struct Case {
    const char16_t* typed;
    const char* keys;
  };
  const Case cases[] = {
      // The name search finds someone: its result stands, word search or not.
      {u"J /Smith/", "@I1@ "},
      // It finds nobody: every person whose words fit, in name order.
      {u"J /Sm/", "@I3@ @I1@ @I2@ "},
      {u"/Smith/", "@I5@ @I1@ "},
      {u"jane", "@I2@ "},
      {u"Nobody", ""},
      {u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.typed));
    std::string keys;
    for (const ZQGedcomIndiRecord* person : ZQNameWordSearch::indisWithNameOrWords(records, ZQText(c.typed)))
      keys += u8(*person->key()) + " ";
    EXPECT_EQ(keys, c.keys);
  }
  EXPECT_TRUE(ZQNameWordSearch::indisWithNameOrWords(records, std::nullopt).empty());
}
