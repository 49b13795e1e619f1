#include <filesystem>
#include <map>
#include <set>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQResources.h"
#include "TestSupport.h"
#include "ZQSpecificationFixtures.h"
#include "platform/ZQFileReader.h"
#include "platform/ZQLog.h"

namespace {

std::unique_ptr<ZQGedcomSpecification> shippedRules() {
  return ZQGedcomSpecification::initFromFile(ZQResources::pathForResource(u"Gedcom5.5", u"spec"));
}

// Enough decoding to see the tags: UTF-16 by its byte-order mark, any other
// file byte by byte with every non-ASCII byte as "?".
ZQText tagText(const std::string& bytes) {
  ZQText text;
  const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xff' && bytes[1] == '\xfe') ||
                                           (bytes[0] == '\xfe' && bytes[1] == '\xff'));
  if (utf16) {
    const bool little = bytes[0] == '\xff';
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      const auto high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      text.push_back(static_cast<char16_t>(high << 8 | low));
    }
    return text;
  }
  for (char c : bytes) text.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?');
  return text;
}

bool isUserTag(const ZQNode& node) { return !node.name().empty() && node.name()[0] == u'_'; }

// What the shipped rules must give a line written by a real program: a line
// with a user tag (and everything below it) "bad"; above such a line
// "badchild"; every other line "good". `deviations` lists the standard tags
// that a program puts where the standard does not allow them, as
// "PARENT.TAG"; such a line counts as a user-tag line.
std::vector<std::string> expectedListing(const ZQNode& root, const std::set<std::string>& deviations) {
  std::vector<std::string> lines;
  struct Step {
    const ZQNode* node;
    size_t depth;
    bool belowBad;
  };
  // First pass: which lines have a flagged line at or below them.
  std::map<const ZQNode*, bool> flaggedBelow;
  std::vector<std::pair<const ZQNode*, bool>> post{{&root, false}};
  while (!post.empty()) {
    auto [node, visited] = post.back();
    post.pop_back();
    if (!visited) {
      post.push_back({node, true});
      if (node->children())
        for (const ZQNodeRef& child : *node->children()) post.push_back({child.get(), false});
      continue;
    }
    bool flagged = false;
    if (node->children())
      for (const ZQNodeRef& child : *node->children()) flagged = flagged || flaggedBelow[child.get()];
    const std::string place = node->parent() ? u8(node->parent()->name()) + "." + u8(node->name()) : "";
    flaggedBelow[node] = flagged || isUserTag(*node) || deviations.count(place) > 0;
  }
  std::vector<Step> pending{{&root, 0, false}};
  while (!pending.empty()) {
    Step step = pending.back();
    pending.pop_back();
    const ZQNode& node = *step.node;
    const std::string place = node.parent() ? u8(node.parent()->name()) + "." + u8(node.name()) : "";
    const bool bad = step.belowBad || isUserTag(node) || deviations.count(place) > 0;
    const char* code = bad ? "bad" : flaggedBelow[&node] ? "badchild" : "good";
    lines.push_back(std::string(code) + "\t" + std::string(2 * step.depth, ' ') + u8(node.description()));
    if (!node.children()) continue;
    for (auto child = node.children()->rbegin(); child != node.children()->rend(); ++child)
      pending.push_back({child->get(), step.depth + 1, bad});
  }
  return lines;
}

}  // namespace

TEST(ZQGedcomSpecificationShipped, IsFoundBesideTheExecutableAndLoads) {
  ZQOptText path = ZQResources::pathForResource(u"Gedcom5.5", u"spec");
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(u8(*path).ends_with("/Gedcom5.5.spec"));
  EXPECT_EQ(ZQResources::pathForResource(u"Gedcom5.5", u"nothing"), std::nullopt);
  auto rules = shippedRules();
  ASSERT_NE(rules, nullptr);
  for (const char16_t* record : {u"INDI", u"FAM", u"SOUR", u"HEAD", u"NOTE", u"OBJE", u"REPO", u"SUBM"})
    EXPECT_EQ(rules->recordMap().count(record), 1u) << u8(record);
}

TEST(ZQGedcomSpecificationShipped, ColoursUserMisplacedAndMisspelledTags) {
  auto rules = shippedRules();
  ASSERT_NE(rules, nullptr);
  const std::vector<std::string> expected = {
      "badchild\t0 @I1@ INDI",
      "badchild\t  1 NAME Anna /Berg/",
      "good\t    2 GIVN Anna",
      "bad\t    2 _MARNM Lind",
      "badchild\t  1 BIRT",
      "good\t    2 DATE 1 JAN 1900",
      "badchild\t    2 PLAC Uppsala",
      "good\t      3 FORM City",
      "bad\t      3 GIVN Anna",
      "bad\t  1 DEATH",
      "bad\t    2 DATE 1980",
      "good\t  1 FAMC @F1@",
      "badchild\t  1 SOUR @S1@",
      "good\t    2 PAGE 12",
      "badchild\t    2 DATA",
      "bad\t      3 PAGE 13",
  };
  ZQText text;
  for (const std::string& line : expected) {
    std::string gedcom = line.substr(line.find('\t') + 1);
    text += u16(gedcom.substr(gedcom.find_first_not_of(' '))) + u"\n";
  }
  std::vector<ZQGedcomNodeRef> records = recordsFromText(text);
  ASSERT_EQ(records.size(), 1u);
  rules->validateRecord(records[0].get());
  EXPECT_EQ(codeListing(*records[0]), expected);
}

TEST(ZQGedcomSpecificationShipped, RealFilesValidateWithEveryStandardLineGood) {
  SKIP_WITHOUT_SHARED_DATA();
  ZQLogCapture quiet;  // the files' own faults are logged while loading
  auto rules = shippedRules();
  ASSERT_NE(rules, nullptr);
  // Where these programs leave the 5.5 grammar with tags of their own that
  // lack the underscore: tags of the later 5.5.1 release (FACT, MAP, EMAIL,
  // WWW, TYPE of a name) and lines put at the wrong level.
  const std::map<std::string, std::set<std::string>> deviations = {
      {"cont-conc.ged", {"INDI.CONC", "INDI.CONT"}},  // a note's continuation at the note's own level
      {"pres2020.ged", {"PLAC.MAP", "RESI.CONC", "NAME.TYPE", "INDI.FSID"}},
      {"vendor-familyhistorian.ged", {"INDI.FACT"}},
      {"vendor-gramps.ged", {"NAME.TYPE"}},
      {"vendor-legacy.ged", {"EVEN.EMAIL", "EVEN.WWW", "SOUR.DATE"}},  // SOUR.DATE: for SOUR.DATA.DATE
  };
  int persons = 0;
  std::vector<std::string> mismatches;
  for (const auto& entry : std::filesystem::directory_iterator(sharedDataDir())) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".ged" && extension != ".GED") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::optional<std::string> bytes = ZQFileReader::readAll(entry.path().string());
    ASSERT_TRUE(bytes.has_value());
    auto known = deviations.find(entry.path().filename().string());
    const std::set<std::string> none;
    const ZQText text = tagText(*bytes);
    ZQGedcomRecordSet recordSet(ZQTextView(text), nullptr);
    rules->validateIndiRecords(&recordSet);
    for (const ZQGedcomIndiRecord* person : recordSet.indiRecords()) {
      ++persons;
      const ZQNode& root = *person->root();
      const std::vector<std::string> got = codeListing(root);
      const std::vector<std::string> want = expectedListing(root, known == deviations.end() ? none : known->second);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
          mismatches.push_back(entry.path().filename().string() + " " + logText(person->key()) + ": " + got[i] +
                               " (want " + want[i] + ")");
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>());
  EXPECT_GT(persons, 5000);
}
