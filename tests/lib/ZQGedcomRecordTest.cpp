// The record kinds: what each collects, the two tree searches, the GEDCOM
// text form and the attribute map.

#include "ZQGedcomErrors.h"
#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomSourRecord.h"
#include "TestSupport.h"

namespace {

// Groups a text cut at "\n" into records.
ZQGedcomRecordList recordsOf(const char* utf8) {
  const ZQText text = u16(utf8);
  const std::vector<ZQTextView> lines = linesAtNewlines(text);
  return std::move(*ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr));
}

// Comparing text checks level, tag, value and order at once, and a failure prints readable lines.
std::vector<std::string> linesOf(const ZQGedcomNodes& nodes) {
  std::vector<std::string> out;
  for (const ZQGedcomNode* node : nodes) out.push_back(u8(node->description()));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ZQGedcomRecord, PersonCollectsItsLevelOneLines) {
  auto records = recordsOf(
      "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMC @F1@\n1 SEX F\n1 NAME Jack /Smith/\n"
      "1 FAMS @F2@\n1 FAMS @F3@\n1 BIRT\n2 NAME Not /Collected/\n2 FAMC @F9@\n1 name lower /case/");
  // The cast also checks the kind: it gives null unless the INDI line produced a person record.
  auto* person = dynamic_cast<ZQGedcomIndiRecord*>(records.at(0).get());
  ASSERT_NE(person, nullptr);
  // The NAME below BIRT is left out for its level and "name" for its lower case, though both would
  // pass for a name to a looser search.
  EXPECT_EQ(linesOf(person->nameArray()), (Lines{"1 NAME John /Smith/", "1 NAME Jack /Smith/"}));
  EXPECT_EQ(linesOf(person->famcArray()), (Lines{"1 FAMC @F1@"}));
  EXPECT_EQ(linesOf(person->famsArray()), (Lines{"1 FAMS @F2@", "1 FAMS @F3@"}));
  ASSERT_NE(person->sex(), nullptr);
  // Of several SEX lines the first counts: M stands before F, and the later line changes nothing.
  EXPECT_EQ(person->sex()->value(), ZQOptText(u"M"));
  EXPECT_EQ(person->name(), person->nameArray()[0]);
  EXPECT_EQ(person->fams(), person->famsArray()[0]);
  ASSERT_NE(person->gedcomName(), nullptr);
  EXPECT_EQ(person->gedcomName()->original(), ZQOptText(u"John /Smith/"));
  EXPECT_EQ(person->key(), ZQOptText(u"@I1@"));
  EXPECT_EQ(person->lineNumber(), 1);
}

TEST(ZQGedcomRecord, PersonWithoutLevelOneLines) {
  auto records = recordsOf("0 @I1@ INDI\n1 BIRT\n2 NAME Only /Deeper/\n0 @I2@ INDI\n1 NAME");
  auto* deeper = dynamic_cast<ZQGedcomIndiRecord*>(records.at(0).get());
  ASSERT_NE(deeper, nullptr);
  EXPECT_TRUE(deeper->nameArray().empty());
  // With no level-one NAME there is no parsed name at all, which callers must tell from the empty
  // one of the second person.
  EXPECT_EQ(deeper->gedcomName(), nullptr);
  EXPECT_EQ(deeper->name(), nullptr);
  EXPECT_EQ(deeper->famc(), nullptr);
  EXPECT_EQ(deeper->sex(), nullptr);
  // A NAME line without value still gives a (empty) parsed name.
  auto* unnamed = dynamic_cast<ZQGedcomIndiRecord*>(records.at(1).get());
  ASSERT_NE(unnamed, nullptr);
  ASSERT_NE(unnamed->gedcomName(), nullptr);
  EXPECT_EQ(unnamed->gedcomName()->original(), std::nullopt);
}

TEST(ZQGedcomRecord, FamilyCollectsItsLevelOneLines) {
  auto records = recordsOf(
      "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n1 WIFE @I2@\n1 HUSB @I4@\n1 MARR\n2 CHIL @I9@\n1 CHIL @I5@\n"
      "0 @F2@ FAM");
  auto* family = dynamic_cast<ZQGedcomFamRecord*>(records.at(0).get());
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(linesOf(family->husbArray()), (Lines{"1 HUSB @I1@", "1 HUSB @I4@"}));
  EXPECT_EQ(linesOf(family->wifeArray()), (Lines{"1 WIFE @I2@"}));
  // @I9@ sits at level 2 under MARR and is not a child of the family; the @I5@ after it is back at
  // level 1 and is collected.
  EXPECT_EQ(linesOf(family->chilArray()), (Lines{"1 CHIL @I3@", "1 CHIL @I5@"}));
  EXPECT_EQ(family->husb(), family->husbArray()[0]);
  auto* empty = dynamic_cast<ZQGedcomFamRecord*>(records.at(1).get());
  ASSERT_NE(empty, nullptr);
  // A family without such lines gives null from the single accessors, so they are not to be
  // dereferenced unchecked.
  EXPECT_EQ(empty->husb(), nullptr);
  EXPECT_EQ(empty->wife(), nullptr);
  EXPECT_EQ(empty->chil(), nullptr);
}

TEST(ZQGedcomRecord, KindsAndKeys) {
  auto records = recordsOf("0 HEAD\n0 @N1@ NOTE x\n0 @S1@ SOUR\n0 @X@ indi\n0 TRLR");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]->key(), std::nullopt);
  EXPECT_EQ(records[1]->key(), ZQOptText(u"@N1@"));
  const ZQGedcomRecord& note = *records[1];
  const ZQGedcomRecord& lowerCaseIndi = *records[3];
  // On a reference to a polymorphic object typeid gives the actual class, so this fails for a
  // derived record, while a cast to the base class would succeed for one too.
  EXPECT_EQ(typeid(note), typeid(ZQGedcomRecord));
  EXPECT_NE(dynamic_cast<ZQGedcomSourRecord*>(records[2].get()), nullptr);
  EXPECT_EQ(typeid(lowerCaseIndi), typeid(ZQGedcomRecord));  // tags are compared exactly
  EXPECT_EQ(records[4]->key(), std::nullopt);
  // A missing root gives null, not a record without content.
  EXPECT_EQ(ZQGedcomRecord::initWithRoot(nullptr, nullptr), nullptr);
}

TEST(ZQGedcomRecord, Searches) {
  auto records = recordsOf(
      "0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n2 SOUR @S1@\n1 DEAT\n2 DATE 1950\n1 NOTE plain text\n1 FAMS @F1@\n"
      "1 ASSO @@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE text");
  const ZQGedcomRecord& person = *records.at(0);
  // The search covers the whole tree and returns matches in text order, here from under two
  // different level-one lines.
  EXPECT_EQ(linesOf(person.getNodesWithTag(u"DATE")), (Lines{"2 DATE 1900", "2 DATE 1950"}));
  const ZQGedcomNodes roots = person.getNodesWithTag(u"INDI");
  ASSERT_EQ(roots.size(), 1u);
  // The root line takes part in the search, and the result holds the tree's own node, not a copy.
  EXPECT_EQ(roots[0], person.root().get());
  EXPECT_TRUE(person.getNodesWithTag(u"date").empty());

  ZQGedcomNodes found;
  person.getNodesWithXrefValues(found);
  // Only values of the form @S1@ count: plain text and the bare @@ are skipped, and so is the
  // record's own key @I1@, which is not a value.
  EXPECT_EQ(linesOf(found), (Lines{"2 SOUR @S1@", "1 FAMS @F1@"}));
  records.at(1)->getNodesWithXrefValues(found);  // appends, keeping what was there
  EXPECT_EQ(linesOf(found), (Lines{"2 SOUR @S1@", "1 FAMS @F1@", "1 HUSB @I1@", "1 WIFE @I2@"}));
}

TEST(ZQGedcomRecord, DescriptionIsNormalisedGedcomText) {
  // Blanks around a line and between level, key, tag and value are reduced, but the double space
  // inside the value "John  /Smith/" is content and must survive.
  auto records = recordsOf("  0   @I1@   INDI  \n\t1 NAME  John  /Smith/ \n    2   GIVN John\n1 SEX");
  const ZQGedcomRecord& person = *records.at(0);
  EXPECT_EQ(u8(person.description()), "0 @I1@ INDI\n1 NAME John  /Smith/\n2 GIVN John\n1 SEX\n");
  // With a prefix each line gets it first, then two spaces per level: level 2 gives "> " and four
  // spaces. Without one there is no indentation.
  EXPECT_EQ(u8(person.description(ZQText(u"> "))),
            "> 0 @I1@ INDI\n>   1 NAME John  /Smith/\n>     2 GIVN John\n>   1 SEX\n");
  EXPECT_EQ(person.numNodes(), 4);
}

TEST(ZQGedcomRecord, Attributes) {
  auto records = recordsOf("0 @I1@ INDI");
  ZQGedcomRecord& person = *records.at(0);
  // The value comes first and the key second. An empty or absent key stores nothing, and
  // attributes() stays null as long as nothing is stored.
  person.setAttribute(ZQText(u"x"), ZQText());
  person.setAttribute(ZQText(u"x"), std::nullopt);
  EXPECT_EQ(person.attributes(), nullptr);
  EXPECT_EQ(person.attributeForKey(ZQText()), nullptr);
  person.setAttribute(ZQNothing{}, ZQText(u"father"));
  person.setAttribute(ZQText(u"Smith"), ZQText(u"name"));
  // Setting a key again replaces its value, so "name" reads Smyth afterwards.
  person.setAttribute(ZQText(u"Smyth"), ZQText(u"name"));
  ASSERT_NE(person.attributeForKey(ZQText(u"father")), nullptr);
  // A stored ZQNothing is a real entry: the lookup returns a pointer to it, whereas the unknown
  // key "mother" gives null.
  EXPECT_TRUE(std::holds_alternative<ZQNothing>(*person.attributeForKey(ZQText(u"father"))));
  EXPECT_EQ(std::get<ZQText>(*person.attributeForKey(ZQText(u"name"))), u"Smyth");
  EXPECT_EQ(person.attributeForKey(ZQText(u"mother")), nullptr);
  EXPECT_EQ(person.attributeForKey(std::nullopt), nullptr);
}
