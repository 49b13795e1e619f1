/*
 * Checks how a GEDCOM name value is split into parts around a surname marked by slashes, and what
 * is derived from the split. One table feeds a single loop that parses each value once and
 * compares the parts, surname, initial, soundex, key and printed forms. The printed forms depend
 * on the active deliverable, so the tests hold a DeliverableScope around the formatting calls
 * whose result differs. Later tests cover matching a shortened name against a full one, and the
 * two helpers for single name pieces and single soundex letters.
 */
#include "ZQGedcomName.h"

#include "TestSupport.h"
#include "platform/ZQDeliverable.h"

namespace {

// The parts joined by "|", "" for none.
std::string joinedParts(const ZQGedcomName& name) {
  // An absent parts list and an empty one both give "", so the table does not tell them apart.
  std::string out;
  if (!name.parts()) return out;
  for (const ZQText& part : *name.parts()) out += (out.empty() ? "" : "|") + u8(part);
  return out;
}

// One name value with the results expected from it. Each row is checked on both deliverables, so a
// new row needs both surname-first forms even where they agree.
struct NameCase {
  const char16_t* value;  // nullptr: absent
  const char* parts;      // joined by "|"
  // Zero-based position in the parts, or -1 without a surname: "John|Henry|Smith|Jr" has its
  // surname at 2.
  int32_t surnameIndex;
  // First character of the first given name, in the case it was written, or '0' without given
  // names. "/Smith/ John" gives J, since the surname is passed over.
  char16_t initial;
  // The surname's code, or Z999 when there is no surname.
  const char16_t* soundex;
  // The initial upper-cased, then the soundex. Its length is not fixed: "ßa /Smith/" gives SS
  // followed by S530.
  const char16_t* key;
  // A missing surname is shown as four underscores, in the surname-first forms only. The comma
  // appears only when given names follow.
  const char16_t* surnameFirstUpper;    // surname first, surname upper-cased
  const char16_t* surnameFirstIntel;    // surname first, surname as written
  // Here each word of the surname starts with a capital and goes on in lower case: MACDONALD
  // becomes Macdonald, and o'brien becomes O'brien because an apostrophe starts no new word.
  const char16_t* surnameFirstPowerPC;  // the same on the PowerPC deliverable
  const char16_t* naturalUpper;         // natural order, surname upper-cased
  // The surname is set between slashes without spaces around them. An unclosed one is closed, so
  // "John /Smith" gives "John/Smith/"; without a surname there are no slashes.
  const char16_t* description;
};

// The first pair of slashes with text between them marks the surname; blank pairs mark none, and
// later slashes only separate parts, so Jones in "/Smith/ /Jones/" is a given name. Soundex traced
// for Ashcroft: A is kept, s writes 2, h separates, c writes 2 again, r writes 6, giving A226. For
// Jackson, c writes 2, k and s repeat it and are left out, n writes 5, and a zero fills up J250.
const NameCase kNames[] = {
    {u"John Henry /Smith/ Jr", "John|Henry|Smith|Jr", 2, u'J', u"S530", u"JS530", u"SMITH, John Henry Jr",
     u"Smith, John Henry Jr", u"Smith, John Henry Jr", u"John Henry SMITH Jr", u"John Henry/Smith/Jr"},
    {u"John Smith", "John|Smith", -1, u'J', u"Z999", u"JZ999", u"____, John Smith", u"____, John Smith",
     u"____, John Smith", u"John Smith", u"John Smith"},
    {u"John // Smith", "John|Smith", -1, u'J', u"Z999", u"JZ999", u"____, John Smith", u"____, John Smith",
     u"____, John Smith", u"John Smith", u"John Smith"},
    {u"John / \t/ Smith", "John|Smith", -1, u'J', u"Z999", u"JZ999", u"____, John Smith", u"____, John Smith",
     u"____, John Smith", u"John Smith", u"John Smith"},
    {u"John /Smith/ /Jones/", "John|Smith|Jones", 1, u'J', u"S530", u"JS530", u"SMITH, John Jones",
     u"Smith, John Jones", u"Smith, John Jones", u"John SMITH Jones", u"John/Smith/Jones"},
    {u"John /Smith", "John|Smith", 1, u'J', u"S530", u"JS530", u"SMITH, John", u"Smith, John", u"Smith, John",
     u"John SMITH", u"John/Smith/"},
    {u"John /Le Blanc  ", "John|Le Blanc", 1, u'J', u"L145", u"JL145", u"LE BLANC, John", u"Le Blanc, John",
     u"Le Blanc, John", u"John LE BLANC", u"John/Le Blanc/"},
    {u"John/Smith/Jr", "John|Smith|Jr", 1, u'J', u"S530", u"JS530", u"SMITH, John Jr", u"Smith, John Jr",
     u"Smith, John Jr", u"John SMITH Jr", u"John/Smith/Jr"},
    {u"/ van  der   Berg /", "van der Berg", 0, u'0', u"V536", u"0V536", u"VAN DER BERG", u"van der Berg",
     u"Van Der Berg", u"VAN DER BERG", u"/van der Berg/"},
    {u"/Smith/", "Smith", 0, u'0', u"S530", u"0S530", u"SMITH", u"Smith", u"Smith", u"SMITH", u"/Smith/"},
    {u"/Smith/ John", "Smith|John", 0, u'J', u"S530", u"JS530", u"SMITH, John", u"Smith, John", u"Smith, John",
     u"SMITH John", u"/Smith/John"},
    {u"/Smith/ Jr/Sr", "Smith|Jr|Sr", 0, u'J', u"S530", u"JS530", u"SMITH, Jr Sr", u"Smith, Jr Sr",
     u"Smith, Jr Sr", u"SMITH Jr Sr", u"/Smith/Jr Sr"},
    {u"mary /Smith/", "mary|Smith", 1, u'm', u"S530", u"MS530", u"SMITH, mary", u"Smith, mary", u"Smith, mary",
     u"mary SMITH", u"mary/Smith/"},
    {u"Angus /MACDONALD/", "Angus|MACDONALD", 1, u'A', u"M235", u"AM235", u"MACDONALD, Angus",
     u"MACDONALD, Angus", u"Macdonald, Angus", u"Angus MACDONALD", u"Angus/MACDONALD/"},
    {u"angus /macdonald/", "angus|macdonald", 1, u'a', u"M235", u"AM235", u"MACDONALD, angus",
     u"macdonald, angus", u"Macdonald, angus", u"angus MACDONALD", u"angus/macdonald/"},
    // Soundex: a second letter with the first letter's digit is written; H and W separate like vowels.
    {u"/Lloyd/", "Lloyd", 0, u'0', u"L430", u"0L430", u"LLOYD", u"Lloyd", u"Lloyd", u"LLOYD", u"/Lloyd/"},
    {u"/Schmidt/", "Schmidt", 0, u'0', u"S253", u"0S253", u"SCHMIDT", u"Schmidt", u"Schmidt", u"SCHMIDT",
     u"/Schmidt/"},
    {u"/Ashcroft/", "Ashcroft", 0, u'0', u"A226", u"0A226", u"ASHCROFT", u"Ashcroft", u"Ashcroft", u"ASHCROFT",
     u"/Ashcroft/"},
    {u"/Lee/", "Lee", 0, u'0', u"L000", u"0L000", u"LEE", u"Lee", u"Lee", u"LEE", u"/Lee/"},
    {u"/Jackson/", "Jackson", 0, u'0', u"J250", u"0J250", u"JACKSON", u"Jackson", u"Jackson", u"JACKSON",
     u"/Jackson/"},
    {u"/o'brien/", "o'brien", 0, u'0', u"O165", u"0O165", u"O'BRIEN", u"o'brien", u"O'brien", u"O'BRIEN",
     u"/o'brien/"},
    {u"/X/", "X", 0, u'0', u"X000", u"0X000", u"X", u"X", u"X", u"X", u"/X/"},
    // Full case mapping: ß upper-cases to SS in the soundex, the key and the display form.
    {u"élise /straße/", "élise|straße", 1, u'é', u"S362", u"ÉS362", u"STRASSE, élise", u"straße, élise",
     u"Straße, élise", u"élise STRASSE", u"élise/straße/"},
    {u"ßa /Smith/", "ßa|Smith", 1, u'ß', u"S530", u"SSS530", u"SMITH, ßa", u"Smith, ßa", u"Smith, ßa",
     u"ßa SMITH", u"ßa/Smith/"},
    // Newlines and non-ASCII white space separate parts as spaces do.
    {u"John\u00a0Henry\u2028/ van\tder\n/", "John|Henry|van der", 2, u'J', u"V536", u"JV536",
     u"VAN DER, John Henry", u"van der, John Henry", u"Van Der, John Henry", u"John Henry VAN DER",
     u"John Henry/van der/"},
    {u"John ///", "John", -1, u'J', u"Z999", u"JZ999", u"____, John", u"____, John", u"____, John", u"John",
     u"John"},
    {u"", "", -1, u'0', u"Z999", u"0Z999", u"____", u"____", u"____", u"", u""},
    {u" \t\r\n ", "", -1, u'0', u"Z999", u"0Z999", u"____", u"____", u"____", u"", u""},
    {u"//", "", -1, u'0', u"Z999", u"0Z999", u"____", u"____", u"____", u"", u""},
    {nullptr, "", -1, u'0', u"Z999", u"0Z999", u"____", u"____", u"____", u"", u""},
};

}  // namespace

TEST(ZQGedcomName, ParseAndDerivedValues) {
  for (const NameCase& c : kNames) {
    // Absent and empty values derive the same results, but original() has to keep them apart, so
    // nullptr must not become an empty text here.
    ZQOptText value = c.value ? ZQOptText(c.value) : std::nullopt;
    SCOPED_TRACE(u8opt(value));
    ZQGedcomName name(value);
    EXPECT_EQ(name.original(), value);
    EXPECT_EQ(joinedParts(name), c.parts);
    EXPECT_EQ(name.surnameIndex(), c.surnameIndex);
    if (c.surnameIndex >= 0) {
      // The next line dereferences the surname, so a missing one has to end the test here.
      ASSERT_TRUE(name.surname().has_value());
      EXPECT_EQ(*name.surname(), (*name.parts())[static_cast<size_t>(c.surnameIndex)]);
    } else {
      EXPECT_EQ(name.surname(), std::nullopt);
    }
    // The given names are all parts but the surname: four parts with a surname leave three, and no
    // parts leave none.
    size_t numParts = name.parts() ? name.parts()->size() : 0;
    EXPECT_EQ(name.givenNames().size(), numParts - (c.surnameIndex >= 0 ? 1 : 0));
    EXPECT_EQ(name.firstInitial(), c.initial);
    EXPECT_EQ(u8(name.soundex()), u8(c.soundex));
    EXPECT_EQ(u8(name.key()), u8(c.key));
    EXPECT_EQ(u8(name.description()), u8(c.description));

    DeliverableScope intel(ZQDeliverableKind::Intel);
    // The first flag puts the surname first, the second upper-cases it. The last argument is a
    // length that does not cut the name, as LongNamesAreNeverShortened shows.
    EXPECT_EQ(u8(name.formatSurnameFirst(true, true, 64)), u8(c.surnameFirstUpper));
    EXPECT_EQ(u8(name.formatSurnameFirst(true, false, 64)), u8(c.surnameFirstIntel));
    EXPECT_EQ(u8(name.formatSurnameFirst(false, true, 64)), u8(c.naturalUpper));
    {
      // The same name object is formatted again under the other deliverable, so its result must
      // follow the deliverable at the time of the call, not the one at parsing.
      DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
      EXPECT_EQ(u8(name.formatSurnameFirst(true, false, 64)), u8(c.surnameFirstPowerPC));
      // Upper-cased surnames are the same on both deliverables.
      EXPECT_EQ(u8(name.formatSurnameFirst(true, true, 64)), u8(c.surnameFirstUpper));
    }
  }
}

// Taking the surname out of the middle must leave Jr after John and Henry.
TEST(ZQGedcomName, GivenNamesKeepOrderAroundTheSurname) {
  ZQGedcomName name(ZQText(u"John Henry /Smith/ Jr"));
  EXPECT_EQ(name.givenNames(), (std::vector<ZQText>{u"John", u"Henry", u"Jr"}));
}

TEST(ZQGedcomName, NaturalOrderAsWrittenOnEachDeliverable) {
  ZQGedcomName name(ZQText(u"Angus /MACDONALD/ Jr"));
  {
    // The inner block ends this scope before the PowerPC one begins.
    DeliverableScope intel(ZQDeliverableKind::Intel);
    EXPECT_EQ(u8(name.formatSurnameFirst(false, false, 64)), "Angus MACDONALD Jr");
  }
  DeliverableScope powerPC(ZQDeliverableKind::PowerPC);
  EXPECT_EQ(u8(name.formatSurnameFirst(false, false, 64)), "Angus Macdonald Jr");
}

TEST(ZQGedcomName, LongNamesAreNeverShortened) {
  // With the surname and separator the results are 107 and 106 characters long, well past the
  // lengths of 64 and 8 passed below, and must come back whole.
  ZQText given(100, u'a');
  ZQGedcomName name(given + u" /Smith/");
  EXPECT_EQ(name.formatSurnameFirst(true, false, 64), u"Smith, " + given);
  EXPECT_EQ(name.formatSurnameFirst(false, false, 8), given + u" Smith");
}

// The surnames must match and both names must have one. Each given name of the partial must then
// find its own match in the full name, in the same order, though names in between may be skipped.
// Letter case does not count.
TEST(ZQGedcomName, PartialMatch) {
  struct Case {
    const char16_t* partial;
    const char16_t* full;
    bool fits;
  };
  // In "John Paul Henry", Jn takes John, then Hy passes over Paul and takes Henry. "J J" fits John
  // James but not John alone, because one full name cannot serve twice. Swapping Henry and John
  // breaks the order.
  const Case cases[] = {
      {u"J /Smth/", u"John /Smith/", true},
      {u"J /Sm/", u"John /Smith/", true},
      {u"/Smith/", u"John Henry /Smith/", true},
      {u"/S/", u"/Smith/", true},
      {u"j /smith/", u"John /SMITH/", true},
      {u"Jn Hy /Smith/", u"John Henry /Smith/", true},
      {u"Jn Hy /Smith/", u"John Paul Henry /Smith/", true},
      {u"J J /Smith/", u"John James /Smith/", true},
      {u"Jr /Smith/", u"John /Smith/ Jr", true},
      {u"é /STRASSE/", u"Élise /straße/", true},
      {u"Henry John /Smith/", u"John Henry /Smith/", false},
      {u"John Henry /Smith/", u"Henry John /Smith/", false},
      {u"J J /Smith/", u"John /Smith/", false},
      {u"John /Smyth/", u"John /Smith/", false},
      {u"/Smith/", u"/Smi/", false},
      {u"Jo /Smith/", u"J /Smith/", false},
      {u"John", u"John /Smith/", false},
      {u"John /Smith/", u"John Smith", false},
      {u"", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.partial) + " in " + u8(c.full));
    // The argument order matters: the partial name comes first. Jo does not fit into J, though J
    // would fit into Jo.
    EXPECT_EQ(ZQGedcomName::containPartial(ZQGedcomName(ZQText(c.partial)), ZQGedcomName(ZQText(c.full))), c.fits);
  }
}

// A piece matches when both start with the same letter and the rest of its letters occur in the
// other text in order, with gaps allowed. JNO fails on JOHN because no O follows the N; OHN fails
// on its first letter alone. Unlike containPartial, this helper heeds letter case, so jn fails.
TEST(ZQGedcomName, PieceMatch) {
  struct Case {
    const char16_t* a;  // nullptr: missing
    const char16_t* b;
    bool match;
  };
  const Case cases[] = {
      {u"JN", u"JOHN", true},    {u"J", u"JANE", true},     {u"JHN", u"JOHAN", true},
      {u"JOHN", u"JOHN", true},  {u"JNO", u"JOHN", false},  {u"OHN", u"JOHN", false},
      {u"JOHN", u"JO", false},   {u"jn", u"JOHN", false},   {u"J", nullptr, false},
      {nullptr, u"J", false},    {nullptr, nullptr, false}, {u"", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? u8(c.a) : "<missing>") + " against " + (c.b ? u8(c.b) : "<missing>"));
    // Keeps a missing text apart from an empty one; neither may match anything, not even its own
    // like.
    auto view = [](const char16_t* s) { return s ? std::optional<ZQTextView>(s) : std::nullopt; };
    EXPECT_EQ(pieceMatch(view(c.a), view(c.b)), c.match);
  }
}

TEST(ZQGedcomName, CodeofCarriesThePreviousDigit) {
  struct Step {
    char16_t c;
    // The digit to write, or 0 when the letter adds nothing to the code.
    char16_t code;
    // What the second argument, passed by reference, holds after the call. A repeated digit leaves
    // it at 1, while a letter without a digit clears it, which lets F write 1 again after A.
    char16_t previousAfter;
  };
  // Starting from no previous digit: B writes 1, P repeats it, A resets, b has no digit.
  const Step steps[] = {{u'B', u'1', u'1'}, {u'P', 0, u'1'}, {u'A', 0, 0}, {u'F', u'1', u'1'}, {u'b', 0, 0}};
  // Declared outside the loop because the steps form one sequence; each result depends on the
  // letters before it. The lower-case b shows that letters have to be upper-cased before they are
  // coded.
  char16_t previous = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<char>(s.c));
    EXPECT_EQ(codeof(s.c, previous), s.code);
    EXPECT_EQ(previous, s.previousAfter);
  }
}
