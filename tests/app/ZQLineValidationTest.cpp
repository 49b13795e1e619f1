// A loaded record is validated on its lines, not its tree: the codes must be
// exactly those that matching the tree gives, line for line, and a tree
// built before or after the run must show them.

#include <filesystem>
#include <string>
#include <vector>

#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRecordLines.h"
#include "ZQResources.h"
#include "ZQSpecificationFixtures.h"
#include "TestSupport.h"

namespace {

std::unique_ptr<ZQGedcomSpecification> shippedRules(const char16_t* name) {
  return ZQGedcomSpecification::initFromFile(ZQResources::pathForResource(name, u"spec"));
}

// codeListing's form, read from the record's lines and their codes.
std::vector<std::string> lineListing(const ZQGedcomRecord& record) {
  ZQRecordLines shape;
  shape.assign(record.lines());
  std::vector<std::string> listing;
  for (uint32_t i = 0; i < shape.size(); ++i) {
    const ZQGedcomLineTable::Line& line = record.lines()[i];
    const ZQText* code = ZQGedcomSpecification::codeOf(record, i);
    std::string text = std::to_string(line.level) + " ";
    if (const ZQOptTextView key = record.lineTable()->keyOf(line)) text += u8(*key) + " ";
    text += u8(record.tagOf(line));
    if (line.hasValue()) text += " " + u8(*record.valueOf(line));
    listing.push_back((code ? u8(*code) : std::string("-")) + "\t" + std::string(2 * shape.depth(i), ' ') + text);
  }
  return listing;
}

// Every record's listing, matched on its lines (and, with `throughTrees`,
// on trees built first, the old way).
std::vector<std::string> listings(const ZQGedcomRecordSet& set, ZQGedcomSpecification& rules, bool throughTrees) {
  std::vector<std::string> all;
  if (throughTrees)
    for (const auto& record : *set.records()) rules.validateRecord(record->root().get());
  else
    rules.validateRecords(&set);
  for (const auto& record : *set.records()) {
    const std::vector<std::string> one = throughTrees ? codeListing(*record->root()) : lineListing(*record);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

}  // namespace

// Rules and records where the lines' shape matters: failed attempts that
// leave good marks, lines deeper than their parents allow, rule references
// that come before the tag item that accepts, a tag set, unknown tags.
TEST(ZQLineValidation, LinesGetTheCodesOfTheTree) {
  struct Case {
    const char* name;
    const char16_t* rules;
    const char16_t* text;
  };
  const Case cases[] = {
      {"failed attempts mark good", u"indi_record : INDI [ name ] ; name : NAME [ GIVN ] NAME [ SURN ] ;",
       u"0 @I1@ INDI\n1 NAME A /B/\n2 GIVN A\n2 SURN B\n1 NAME C\n2 SURN C\n"},
      {"reference before the tag", u"indi_record : INDI [ ev BIRT [ DATE ] ] ; ev : ( BIRT DEAT ) [ PLAC ] ;",
       u"0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 BIRT\n2 PLAC P\n1 DEAT\n2 DATE 1\n"},
      {"deep and back", u"indi_record : INDI [ NOTE [ NOTE [ NOTE ] ] SEX ] ;",
       u"0 @I1@ INDI\n1 NOTE a\n2 NOTE b\n3 NOTE c\n4 NOTE d\n3 NOTE e\n1 SEX M\n1 _X\n2 SEX F\n"},
      {"no record rule", u"fam_record : FAM [ HUSB ] ;", u"0 @I1@ INDI\n1 NAME A\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"},
      {"leaf record", u"indi_record : INDI ;", u"0 @I1@ INDI\n0 @I2@ INDI\n1 NAME A\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQLogCapture quiet;
    auto rules = ZQGedcomSpecification::initFromSpecification(c.rules);
    ASSERT_NE(rules, nullptr);
    ZQGedcomRecordSet byTree(ZQTextView(c.text), nullptr);
    ZQGedcomRecordSet byLines(ZQTextView(c.text), nullptr);
    EXPECT_EQ(listings(byLines, *rules, false), listings(byTree, *rules, true));
  }
}

// A second run without clearing starts from the codes of the first, on the
// lines as on the tree; and a tree built before or after a run shows its codes.
TEST(ZQLineValidation, RunsOnEarlierCodesAndTreesBeforeAndAfter) {
  ZQLogCapture quiet;
  const ZQText text = u"0 @I1@ INDI\n1 BIRT\n2 PLAC P\n3 MAP\n4 LATI N1\n1 EMAIL a@b\n1 BIRTH\n";
  auto first = shippedRules(u"Gedcom5.5.1");
  auto second = shippedRules(u"Gedcom5.5");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ZQGedcomRecordSet byTree(ZQTextView(text), nullptr);
  ZQGedcomRecordSet byLines(ZQTextView(text), nullptr);
  const ZQGedcomRecord& lines = *byLines.records()->front();
  const ZQNode* builtBefore = lines.root().get();
  listings(byTree, *first, true);
  listings(byLines, *first, false);
  const std::vector<std::string> tree = listings(byTree, *second, true);
  EXPECT_EQ(listings(byLines, *second, false), tree);
  EXPECT_EQ(codeListing(*builtBefore), tree);

  ZQGedcomRecordSet later(ZQTextView(text), nullptr);
  later.records()->front()->root();
  second->validateRecords(&later);
  ZQGedcomSpecification::clearCodes(later.records()->front().get());
  for (const std::string& line : codeListing(*later.records()->front()->root())) EXPECT_EQ(line.substr(0, 2), "-\t");
  EXPECT_EQ(ZQGedcomSpecification::codeOf(*later.records()->front(), 0), nullptr);
  second->validateRecords(&later);
  ZQGedcomRecordSet fresh(ZQTextView(text), nullptr);
  second->validateRecords(&fresh);
  EXPECT_EQ(codeListing(*fresh.records()->front()->root()), lineListing(*later.records()->front()));
}

// A rule file whose lists refer to a large rule many times is matched
// without the table of candidates, with the codes of the same rules
// written once.
TEST(ZQLineValidation, ALargeRuleTableGivesTheSameCodes) {
  ZQLogCapture quiet;
  ZQText tags;
  for (int n = 0; n < 2100; ++n) tags += u16(" T" + std::to_string(n));
  const ZQText big = u"big : (" + tags + u" NOTE ) [ NOTE ] ;";
  ZQText references;
  for (int n = 0; n < 2100; ++n) references += u" big";
  auto many = ZQGedcomSpecification::initFromSpecification(u"indi_record : INDI [" + references + u" ] ; " + big);
  auto once = ZQGedcomSpecification::initFromSpecification(u"indi_record : INDI [ big ] ; " + big);
  ASSERT_NE(many, nullptr);
  ASSERT_NE(once, nullptr);
  const ZQText text = u"0 @I1@ INDI\n1 T7 x\n1 NOTE n\n2 NOTE m\n3 NOTE k\n1 SEX M\n";
  ZQGedcomRecordSet a(ZQTextView(text), nullptr);
  ZQGedcomRecordSet b(ZQTextView(text), nullptr);
  EXPECT_EQ(listings(a, *many, false), listings(b, *once, false));
}

// Every record of every shared file under each shipped version's rules.
TEST(ZQLineValidation, SharedFilesGetTheCodesOfTheTree) {
  SKIP_WITHOUT_SHARED_DATA();
  ZQLogCapture quiet;
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {sharedDataDir(), sharedDataDir() / "gedcom7", sharedDataDir() / "malformed"})
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  size_t lines = 0;
  for (const char16_t* version : {u"Gedcom5.5", u"Gedcom5.5.1", u"Gedcom7.0"}) {
    auto rules = shippedRules(version);
    ASSERT_NE(rules, nullptr);
    for (const std::filesystem::path& path : files) {
      if (path.extension() != ".ged" && path.extension() != ".GED") continue;
      SCOPED_TRACE(path.filename().string() + " " + u8(version));
      ZQGedcomFile byTree(path.string());
      ZQGedcomFile byLines(path.string());
      ASSERT_NE(byTree.recordSet(), nullptr);
      const std::vector<std::string> tree = listings(*byTree.recordSet(), *rules, true);
      EXPECT_TRUE(listings(*byLines.recordSet(), *rules, false) == tree);
      lines += tree.size();
    }
  }
  EXPECT_GT(lines, 100000u);
}
