// The rule files of GEDCOM 5.5, 5.5.1 and 7.0: what the generator wrote from
// the standards' tables, and what they make of real files of each version.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQResources.h"
#include "ZQRuleChoice.h"
#include "ZQRuleFacts.h"
#include "ZQSpecificationFixtures.h"
#include "ZQValidationRun.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

std::unique_ptr<ZQGedcomSpecification> rulesOf(const char16_t* name) {
  return ZQGedcomSpecification::initFromFile(ZQResources::pathForResource(name, u"spec"));
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The item that a line of the tags `path` (from the record's tag down)
// stands on, or -1.
int32_t itemAt(const ZQGedcomSpecification& rules, const std::vector<ZQText>& path) {
  int32_t item = rules.recordItem(path[0]);
  for (size_t i = 1; i < path.size() && item >= 0; ++i) item = rules.acceptingItem(rules.placeBelow(item), path[i]);
  return item;
}

const std::filesystem::path kReference = std::filesystem::path(FERNLOW_SHARED_DATA) / ".." / "reference";

}  // namespace

// The committed files are what the script writes from the tables today.
TEST(ZQGedcomVersionRules, GeneratedFilesAreTheScriptsOutput) {
  if (!std::filesystem::is_directory(kReference)) GTEST_SKIP() << "no reference tables at " << kReference;
  const std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "generated-rules";
  std::filesystem::create_directories(out);
  const std::string command = "python3 " + std::string(FERNLOW_SOURCE_DIR) + "/scripts/generate-rules.py " +
                              kReference.string() + " " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::filesystem::path resources = std::filesystem::path(FERNLOW_SOURCE_DIR) / "app" / "resources";
  for (const char* name : {"Gedcom5.5.spec", "Gedcom5.5.1.spec", "Gedcom7.0.spec", "Gedcom5.5.facts",
                           "Gedcom5.5.1.facts", "Gedcom7.0.facts"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fileText(out / name), fileText(resources / name));
  }
}

// A few places read by hand from the standards.
TEST(ZQGedcomVersionRules, StandStructuresWhereTheStandardsPutThem) {
  struct Case {
    const char16_t* rules;
    std::vector<ZQText> path;
    bool allowed;
  };
  const Case kCases[] = {
      // 5.5.1 adds MAP with LATI and LONG to a place, EMAIL, WWW and FACT.
      {u"Gedcom5.5.1", {u"INDI", u"BIRT", u"PLAC", u"MAP", u"LATI"}, true},
      {u"Gedcom5.5", {u"INDI", u"BIRT", u"PLAC", u"MAP"}, false},
      {u"Gedcom5.5.1", {u"INDI", u"RESI", u"EMAIL"}, true},
      {u"Gedcom5.5.1", {u"INDI", u"FACT", u"TYPE"}, true},
      {u"Gedcom5.5", {u"INDI", u"FACT"}, false},
      {u"Gedcom5.5.1", {u"INDI", u"NAME", u"TYPE"}, true},
      // A source citation holds its DATA with DATE and TEXT, in every version.
      {u"Gedcom5.5", {u"FAM", u"MARR", u"SOUR", u"DATA", u"TEXT", u"CONC"}, true},
      {u"Gedcom5.5", {u"HEAD", u"SOUR", u"CORP", u"ADDR", u"CONT"}, true},
      {u"Gedcom5.5", {u"REPO", u"ADDR", u"CITY"}, true},
      {u"Gedcom5.5", {u"SUBN", u"TEMP"}, true},
      // 7.0: shared notes, no CONC, text continued with CONT, a name's translations.
      {u"Gedcom7.0", {u"SNOTE", u"MIME"}, true},
      {u"Gedcom7.0", {u"INDI", u"SNOTE"}, true},
      {u"Gedcom7.0", {u"INDI", u"NOTE", u"CONT"}, true},
      {u"Gedcom7.0", {u"INDI", u"NOTE", u"CONC"}, false},
      {u"Gedcom7.0", {u"INDI", u"NAME", u"TRAN", u"GIVN"}, true},
      {u"Gedcom7.0", {u"HEAD", u"SCHMA", u"TAG"}, true},
      {u"Gedcom7.0", {u"FAM", u"HUSB", u"PHRASE"}, true},
      {u"Gedcom7.0", {u"INDI", u"SEX", u"CONT"}, false},
  };
  for (const Case& c : kCases) {
    std::string trace = u8(c.rules);
    for (const ZQText& tag : c.path) trace += " " + u8(tag);
    SCOPED_TRACE(trace);
    auto rules = rulesOf(c.rules);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(itemAt(*rules, c.path) >= 0, c.allowed);
  }
  for (const char16_t* name : {u"Gedcom5.5", u"Gedcom5.5.1", u"Gedcom7.0"}) {
    auto rules = rulesOf(name);
    ASSERT_NE(rules, nullptr);
    for (const char16_t* record : {u"HEAD", u"SUBM", u"FAM", u"INDI", u"SOUR", u"REPO", u"OBJE"})
      EXPECT_GE(rules->recordItem(record), 0) << u8(name) << " " << u8(record);
    EXPECT_EQ(rules->recordItem(u"NOTE") >= 0, name != std::u16string_view(u"Gedcom7.0")) << u8(name);
    EXPECT_EQ(rules->recordItem(u"SNOTE") >= 0, name == std::u16string_view(u"Gedcom7.0")) << u8(name);
  }
}

// The facts beside the rules, read by hand from the tables.
TEST(ZQGedcomVersionRules, FactsSayCountsValuesDatesAndPointers) {
  auto facts = ZQRuleFacts::initFromFile(ZQResources::pathForResource(u"Gedcom7.0", u"facts"));
  ASSERT_NE(facts, nullptr);
  const ZQRuleFacts::Facts* head = facts->factsAt(u"head_record HEAD");
  ASSERT_NE(head, nullptr);
  auto countOf = [](const ZQRuleFacts::Facts& item, const char16_t* tag) -> std::pair<int32_t, int32_t> {
    for (const ZQRuleFacts::Count& count : item.counts)
      if (count.tag == tag) return {count.least, count.most};
    return {-9, -9};
  };
  EXPECT_EQ(countOf(*head, u"GEDC"), std::make_pair(1, 1));
  EXPECT_EQ(countOf(*head, u"NOTE"), std::make_pair(0, 1));

  auto rules55 = ZQRuleFacts::initFromFile(ZQResources::pathForResource(u"Gedcom5.5", u"facts"));
  ASSERT_NE(rules55, nullptr);
  const ZQRuleFacts::Facts* indi = rules55->factsAt(u"indi_record INDI");
  ASSERT_NE(indi, nullptr);
  EXPECT_EQ(countOf(*indi, u"SEX"), std::make_pair(0, 1));
  const ZQRuleFacts::Facts* sex = rules55->factsAt(u"indi_record INDI.SEX");
  ASSERT_NE(sex, nullptr);
  EXPECT_EQ(sex->values, (std::vector<ZQText>{u"M", u"F", u"U"}));
  const ZQRuleFacts::Facts* famc = rules55->factsAt(u"indi_record INDI.FAMC");
  ASSERT_NE(famc, nullptr);
  EXPECT_EQ(famc->pointer, u"FAM");
  const ZQRuleFacts::Facts* pedi = rules55->factsAt(u"indi_record INDI.FAMC.PEDI");
  ASSERT_NE(pedi, nullptr);
  EXPECT_EQ(pedi->values, (std::vector<ZQText>{u"adopted", u"birth", u"foster", u"sealing"}));
  const ZQRuleFacts::Facts* birthDate = rules55->factsAt(u"indi_record INDI.BIRT.DATE");
  ASSERT_NE(birthDate, nullptr);
  EXPECT_TRUE(birthDate->date);
}

// Every line of a real file that the standard of its version allows is
// good: what stays red is a user tag, a line below one, or one of the
// deviations listed here, each a real program's, as "PLACE TAG" (the
// reason's words).
TEST(ZQGedcomVersionRules, RealFilesOfEachVersionValidateWithEveryStandardLineGood) {
  SKIP_WITHOUT_SHARED_DATA();
  ZQLogCapture quiet;
  const std::map<std::string, std::multiset<std::string>> deviations = {
      {"ansi-cp1252-ftm17.ged", {"EMAIL is not a GEDCOM 5.5 tag", "EMAIL is not a GEDCOM 5.5 tag",
                                 "EMAIL is not a GEDCOM 5.5 tag"}},  // 5.5.1's EMAIL in a 5.5 file
      {"royal92.ged", {"COMM is not a GEDCOM 5.5 tag"}},
      {"vendor-familyhistorian.ged",
       {"FACT is not a GEDCOM 5.5 tag", "FILE is not allowed under OBJE in GEDCOM 5.5"}},
      {"vendor-ftm.ged", {"DATE is not allowed under FILE in GEDCOM 5.5.1"}},
      // A multimedia link in the 5.5 form, and SOUR.DATE for SOUR.DATA.DATE.
      {"vendor-legacy.ged",
       {"DATE is not allowed under BIRT.SOUR in GEDCOM 5.5.1", "DATE is not allowed under SOUR in GEDCOM 5.5.1",
        "FORM is not allowed under OBJE in GEDCOM 5.5.1", "NOTE is not allowed under OBJE in GEDCOM 5.5.1"}},
      {"vendor-paf5.ged", {"EMAIL is not a GEDCOM 5.5 tag"}},
      // 5.5.5 files, validated as 5.5: 5.5.5 writes GEDC.FORM.VERS, and WWW.
      {"555SAMPLE.GED", {"VERS is not allowed under GEDC.FORM in GEDCOM 5.5", "WWW is not a GEDCOM 5.5 tag"}},
      {"555SAMPLE16BE.GED", {"VERS is not allowed under GEDC.FORM in GEDCOM 5.5", "WWW is not a GEDCOM 5.5 tag"}},
      {"555SAMPLE16LE.GED", {"VERS is not allowed under GEDC.FORM in GEDCOM 5.5", "WWW is not a GEDCOM 5.5 tag"}},
  };
  // Repeated faults, counted rather than listed.
  const std::map<std::string, std::map<std::string, int>> repeated = {
      {"cont-conc.ged", {{"CONC is not allowed under INDI in GEDCOM 5.5", 5},
                         {"CONT is not allowed under INDI in GEDCOM 5.5", 10}}},  // a note's lines at its own level
      {"pres2020.ged", {{"CONC is not allowed under RESI in GEDCOM 5.5.1", 97},
                        {"FSID is not a GEDCOM 5.5.1 tag", 15}}},
  };
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(sharedDataDir())) files.push_back(entry.path());
  files.push_back(sharedDataDir() / "gedcom7" / "maximal70.ged");
  files.push_back(sharedDataDir() / "gedcom7" / "minimal70.ged");
  std::set<std::string> versionsSeen;
  for (const std::filesystem::path& path : files) {
    const std::string extension = path.extension().string();
    if (extension != ".ged" && extension != ".GED") continue;
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    ZQGedcomFile file(path.string());
    ASSERT_NE(file.recordSet(), nullptr);
    const ZQRuleChoice choice = ZQRuleChoice::declaredBy(file.recordSet());
    versionsSeen.insert(choice.rulesName());
    const ZQValidationResult result = ZQValidationRun::run(file.recordSet(), choice, false);
    ASSERT_TRUE(result.validated);
    std::multiset<std::string> found;
    std::map<std::string, int> counted;
    for (const ZQLineReason& reason : result.reasons) {
      const std::string& kind = reason.problem.kind;
      if (kind != "unknown-tag" && kind != "misplaced-tag") continue;
      auto isRepeated = repeated.find(name);
      if (isRepeated != repeated.end() && isRepeated->second.count(reason.problem.message))
        ++counted[reason.problem.message];
      else
        found.insert(reason.problem.message);
    }
    auto listed = deviations.find(name);
    EXPECT_EQ(found, listed == deviations.end() ? std::multiset<std::string>() : listed->second);
    using Counts = std::map<std::string, int>;
    auto isRepeated = repeated.find(name);
    EXPECT_EQ(counted, isRepeated == repeated.end() ? Counts() : isRepeated->second);
  }
  EXPECT_EQ(versionsSeen, (std::set<std::string>{"GEDCOM 5.5", "GEDCOM 5.5.1", "GEDCOM 7.0"}));
}

// The 5.5 rules now cover every record, and every person line keeps the
// colour that the rules of the first release gave it, on every shared file.
TEST(ZQGedcomVersionRules, PersonColoursUnderTheExtended55RulesAreTodays) {
  SKIP_WITHOUT_SHARED_DATA();
  ZQLogCapture quiet;
  auto before = ZQGedcomSpecification::initFromFile(
      fromUtf8(std::string(FERNLOW_SOURCE_DIR) + "/tests/data/rules/Gedcom5.5-handwritten.spec"));
  auto now = rulesOf(u"Gedcom5.5");
  ASSERT_NE(before, nullptr);
  ASSERT_NE(now, nullptr);
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {sharedDataDir(), sharedDataDir() / "gedcom7", sharedDataDir() / "malformed"})
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  int persons = 0;
  for (const std::filesystem::path& path : files) {
    if (path.extension() != ".ged" && path.extension() != ".GED") continue;
    SCOPED_TRACE(path.filename().string());
    // Two loads, so that neither run sees the other's codes.
    ZQGedcomFile first(path.string());
    ZQGedcomFile second(path.string());
    ASSERT_NE(first.recordSet(), nullptr);
    before->validateIndiRecords(first.recordSet());
    now->validateRecords(second.recordSet());
    const auto& a = first.recordSet()->indiRecords();
    const auto& b = second.recordSet()->indiRecords();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i, ++persons) EXPECT_EQ(codeListing(*b[i]->root()), codeListing(*a[i]->root()));
  }
  EXPECT_GT(persons, 5000);
}
