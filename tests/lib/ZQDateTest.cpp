/*
 * Checks which word of a date value ZQDate takes as its year. Each row of one table passes through
 * the same loop: initFromString gives a date or none, and yearString is compared only when there
 * is a date. Absent, empty and blank values give no date, while text without a year still gives
 * one, so the two outcomes have separate columns.
 */
#include "ZQDate.h"

#include "TestSupport.h"

TEST(ZQDate, YearIsTheLastFourDigitWord) {
  struct Case {
    const char16_t* value;  // nullptr: absent
    bool date;
    const char16_t* year;  // nullptr: none
  };
  // A year is a whole word of exactly four digits: "1850/51" splits at the slash and 51 is too
  // short, so 1850 stays the last match, while "1850s" and "18500" give none.
  const Case cases[] = {
      {u"12 JAN 1850", true, u"1850"},
      {u"ABT 1850", true, u"1850"},
      {u"BET 1850 AND 1860", true, u"1860"},
      {u"FROM 1850 TO 1860", true, u"1860"},
      {u"1860 OR 1850", true, u"1850"},
      {u"1850-1860", true, u"1860"},
      {u"1849/1850", true, u"1850"},
      {u"1850/51", true, u"1850"},
      {u"(1850)", true, u"1850"},
      {u"12.3.1850", true, u"1850"},
      {u"INT 1850 (about 1850)", true, u"1850"},
      {u"@#DJULIAN@ 12 JAN 1850", true, u"1850"},
      {u"[1850]{1851}<1852>_1853,", true, u"1853"},
      {u"1850,,", true, u"1850"},
      {u"0000", true, u"0000"},
      {u"9999", true, u"9999"},
      {u" \t ABT 1850\t ", true, u"1850"},
      {u"\u00a01850\u3000", true, u"1850"},
      {u"850", true, nullptr},
      {u"18500", true, nullptr},
      {u"1850s", true, nullptr},
      {u"c1850", true, nullptr},
      {u"18o0", true, nullptr},
      {u"ABT", true, nullptr},
      {u"1850;", true, nullptr},
      // Only the ASCII digits make a year.
      {u"\uff11\uff18\uff15\uff10", true, nullptr},
      {u"\u0661\u0668\u0665\u0660", true, nullptr},
      // Line breaks are neither trimmed nor separators.
      {u"12 JAN 1850\n", true, nullptr},
      {u"\n", true, nullptr},
      {u"", false, nullptr},
      {u" \t\u00a0 ", false, nullptr},
      {nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    // The null pointer has to become nullopt here, as a string cannot be built from it.
    ZQOptText value = c.value ? ZQOptText(c.value) : std::nullopt;
    SCOPED_TRACE(u8opt(value));
    std::optional<ZQDate> date = ZQDate::initFromString(value);
    ASSERT_EQ(date.has_value(), c.date);
    if (!date) continue;
    EXPECT_EQ(u8opt(date->yearString()), u8opt(c.year ? ZQOptText(c.year) : std::nullopt));
  }
}
