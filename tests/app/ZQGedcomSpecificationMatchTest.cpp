/*
 * Checks how a rule set marks the lines of a GEDCOM record. Matching walks the record and the
 * rules together and marks each line it accepts or tries as "good"; setBads then marks the
 * untouched lines "bad", and setBadChildren turns good lines above a bad one into "badchild". Most
 * cases are listings that serve as both input and expected result: the codes are stripped off, the
 * record is validated, and the listing is built again and compared. Further tests call the
 * matching steps and the two walks on their own, and one runs them on a very deep record.
 */
#include "ZQGedcomSpecification.h"
#include "TestSupport.h"
#include "ZQSpecificationFixtures.h"

namespace {

// Brackets list what may stand below an item and parentheses give a set of tags that share one
// such list. The lower-case "event" refers to the second rule, so BIRT and DEAT are both allowed
// under INDI, each with DATE and PLAC.
const char16_t kExampleRules[] =
    u"indi_record : INDI [ NAME [ GIVN SURN ] SEX event ] ;\n"
    u"event : ( BIRT DEAT ) [ DATE PLAC ] ;\n";

struct MatchCase {
  const char* name;
  const char16_t* rules;
  // The record as "code TAB indented line" per line: the text to validate
  // and the codes it must end with.
  std::vector<std::string> expected;
};

// SecondRunGivesTheSameCodes picks its case by position, so a new case placed before the fourth
// would change what that test covers. A bad line stays "bad" even with bad lines below it: NOTE
// keeps its code above CONT, while BIRT above them becomes "badchild".
const MatchCase kMatchCases[] = {
    {"everything allowed", kExampleRules,
     {"good\t0 @I1@ INDI", "good\t  1 NAME John /Smith/", "good\t    2 GIVN John", "good\t  1 SEX M",
      "good\t  1 BIRT", "good\t    2 DATE 1900", "good\t    2 PLAC Ely"}},
    {"a line no item allows", kExampleRules,
     {"badchild\t0 @I1@ INDI", "good\t  1 NAME A /B/", "bad\t  1 RESI", "bad\t    2 DATE 1900",
      "good\t  1 SEX F"}},
    {"a piece the name does not allow", kExampleRules,
     {"badchild\t0 @I1@ INDI", "badchild\t  1 NAME Dr A /B/", "bad\t    2 NPFX Dr", "good\t    2 SURN B"}},
    {"a tag-set item with a line it does not allow", kExampleRules,
     {"badchild\t0 @I1@ INDI", "badchild\t  1 BIRT", "good\t    2 DATE 1900", "bad\t    2 NOTE x",
      "bad\t      3 CONT y"}},
    {"values, repeats and order are not looked at", kExampleRules,
     {"good\t0 @I1@ INDI", "good\t  1 SEX Q", "good\t  1 DEAT", "good\t    2 PLAC a", "good\t    2 PLAC b",
      "good\t  1 NAME x", "good\t  1 NAME y", "good\t    2 SURN y", "good\t    2 GIVN x"}},
    {"tags are compared case-sensitively", kExampleRules,
     {"badchild\t0 @I1@ INDI", "bad\t  1 Name x", "good\t  1 SEX M"}},
    {"no record rule for INDI", u"fam_record : FAM [ HUSB ] ; people : INDI [ NAME ] ;",
     {"bad\t0 @I1@ INDI", "bad\t  1 NAME x", "bad\t    2 GIVN x"}},
    {"two items of one tag: the second accepts", u"indi_record : INDI [ NAME [ GIVN ] NAME [ SURN ] ] ;",
     {"good\t0 @I1@ INDI", "good\t  1 NAME x", "good\t    2 SURN x"}},
    // Neither item accepts NAME, but each failed attempt leaves its marks.
    {"two items of one tag: neither accepts", u"indi_record : INDI [ NAME [ GIVN ] NAME [ SURN ] ] ;",
     {"good\t0 @I1@ INDI", "good\t  1 NAME x", "good\t    2 GIVN x", "good\t    2 SURN x"}},
    {"a failed attempt's marks stay below a bad line", u"indi_record : INDI [ NAME [ GIVN [ XX ] ] ] ;",
     {"badchild\t0 @I1@ INDI", "badchild\t  1 NAME x", "badchild\t    2 GIVN x", "good\t      3 XX",
      "bad\t      3 YY"}},
    {"a reference to a missing rule never accepts", u"indi_record : INDI [ missing SEX ] ;",
     {"badchild\t0 @I1@ INDI", "good\t  1 SEX M", "bad\t  1 NAME x"}},
    {"references through references", u"indi_record : INDI [ a ] ; a : b ( SEX ) ; b : NAME [ c ] ; c : GIVN ;",
     {"good\t0 @I1@ INDI", "good\t  1 NAME x", "good\t    2 GIVN x", "good\t  1 SEX M"}},
    {"a record without lines below", kExampleRules, {"good\t0 @I1@ INDI"}},
    {"a record rule with no items below", u"indi_record : INDI ;", {"badchild\t0 @I1@ INDI", "bad\t  1 SEX M"}},
};

// The listing without its codes, as GEDCOM text.
ZQText recordText(const std::vector<std::string>& listing) {
  ZQText text;
  for (const std::string& line : listing) {
    // Cuts the code and its tab, then the indentation: "bad\t    2 NPFX Dr" gives "2 NPFX Dr". The
    // level number in the text carries the nesting, so the leading blanks can go.
    std::string gedcom = line.substr(line.find('\t') + 1);
    text += u16(gedcom.substr(gedcom.find_first_not_of(' '))) + u"\n";
  }
  return text;
}

std::vector<std::string> codesAfterValidation(const ZQText& rules, const ZQText& record) {
  auto validator = ZQGedcomSpecification::initFromSpecification(rules);
  // Failures come back as a one-line listing, so a broken rule text or record shows up as a
  // readable mismatch in the case it belongs to. The check on the record count also guards the
  // access to records[0].
  if (!validator) return {"rules do not load"};
  std::vector<ZQGedcomNodeRef> records = recordsFromText(record);
  if (records.size() != 1) return {"not one record"};
  validator->validateRecord(records[0].get());
  return codeListing(*records[0]);
}

}  // namespace

TEST(ZQGedcomSpecificationMatch, MarksEveryLine) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codesAfterValidation(c.rules, recordText(c.expected)), c.expected);
  }
}

TEST(ZQGedcomSpecificationMatch, SecondRunGivesTheSameCodes) {
  auto validator = ZQGedcomSpecification::initFromSpecification(kExampleRules);
  ASSERT_NE(validator, nullptr);
  // This case ends with all three codes, so a mark from the first run that changed the second
  // would show.
  const MatchCase& c = kMatchCases[3];
  std::vector<ZQGedcomNodeRef> records = recordsFromText(recordText(c.expected));
  validator->validateRecord(records[0].get());
  validator->validateRecord(records[0].get());
  EXPECT_EQ(codeListing(*records[0]), c.expected);
}

TEST(ZQGedcomSpecificationMatch, ListAndNodeAnswers) {
  auto validator = ZQGedcomSpecification::initFromSpecification(kExampleRules);
  ASSERT_NE(validator, nullptr);
  // Rules are found by their name, record rules by the tag of the record they describe.
  const ZQNode* event = validator->ruleMap().at(u"event");
  const ZQNode* indi = validator->recordMap().at(u"INDI");
  std::vector<ZQGedcomNodeRef> records = recordsFromText(u"0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 RESI\n");
  ZQNode* birth = (*records[0]->children())[0].get();
  ZQNode* residence = (*records[0]->children())[1].get();
  EXPECT_TRUE(validator->validateNode(birth, event));
  // INDI's list does not name BIRT; the match goes through the reference to "event".
  EXPECT_TRUE(validator->validateNode(birth, indi));
  EXPECT_FALSE(validator->validateNode(residence, indi));
  EXPECT_FALSE(validator->validateList(records[0].get(), indi));
  // The list check marks its line "good" even when it returns false, here because of RESI. The
  // code alone therefore does not tell whether a line was accepted.
  EXPECT_EQ(validCode(*records[0]), "good");
  // "-" stands for no code at all. Only setBads turns such lines into "bad", and these direct
  // calls do not run it.
  EXPECT_EQ(validCode(*residence), "-");
  // A node of another validator, or none, allows nothing.
  EXPECT_FALSE(validator->validateNode(birth, nullptr));
  EXPECT_FALSE(validator->validateList(birth, nullptr));
}

// The codes are set by hand so that the two walks are tested without matching. SEX is left without
// one for setBads to fill in, and GIVN starts as "badchild" to show that this code also spreads
// upwards, through NAME to the record.
TEST(ZQGedcomSpecificationMatch, BadAndBadChildWalks) {
  std::vector<ZQGedcomNodeRef> records = recordsFromText(u"0 @I1@ INDI\n1 NAME x\n2 GIVN x\n1 SEX M\n");
  ZQNode* name = (*records[0]->children())[0].get();
  ZQNode* givenName = (*name->children())[0].get();
  records[0]->setAttribute(ZQText(u"good"), u"validcode");
  name->setAttribute(ZQText(u"good"), u"validcode");
  givenName->setAttribute(ZQText(u"badchild"), u"validcode");
  // The order follows validateRecord's result: unmarked lines must have their "bad" before the
  // second walk reads the codes from below.
  ZQGedcomSpecification::setBads(records[0].get());
  ZQGedcomSpecification::setBadChildren(records[0].get());
  EXPECT_EQ(codeListing(*records[0]),
            (std::vector<std::string>{"badchild\t0 @I1@ INDI", "badchild\t  1 NAME x", "badchild\t    2 GIVN x",
                                      "bad\t  1 SEX M"}));
}

// A step that called itself once per level would run out of stack at this depth. That goes for the
// matching, for both walks and for freeing the tree at the end of the test.
TEST(ZQGedcomSpecificationMatch, MillionLevelsDeep) {
  constexpr int32_t kDepth = 1000000;
  // The rule "note" refers to itself, so the rules allow NOTE below NOTE to any depth. CONT is
  // allowed as well but CONC is not, which makes the last line a stray.
  auto validator = ZQGedcomSpecification::initFromSpecification(
      u"indi_record : INDI [ note ] ; note : NOTE [ note CONT ] ;");
  ASSERT_NE(validator, nullptr);
  auto root = std::make_shared<ZQGedcomNode>(0, u"@I1@", u"INDI", std::nullopt);
  // A plain pointer is enough here, as each line is owned by its parent and the whole chain hangs
  // on root.
  ZQGedcomNode* deepest = root.get();
  // Adds levels 1 to 999999, so the stray line below them sits at level 1000000.
  for (int32_t level = 1; level < kDepth; ++level) {
    auto line = std::make_shared<ZQGedcomNode>(level, u"NOTE", std::nullopt);
    deepest->addChild(line);
    deepest = line.get();
  }
  // The bottom NOTE ends "badchild" only if matching reached it (a line it
  // never reaches ends "bad"); the stray line below it then turns every
  // line above into "badchild".
  auto stray = std::make_shared<ZQGedcomNode>(kDepth, u"CONC", std::nullopt);
  deepest->addChild(stray);
  validator->validateRecord(root.get());
  EXPECT_EQ(validCode(*stray), "bad");
  EXPECT_EQ(validCode(*deepest), "badchild");
  EXPECT_EQ(validCode(*root), "badchild");
}
