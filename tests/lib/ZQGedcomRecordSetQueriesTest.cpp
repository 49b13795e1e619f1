#include "ZQGedcomRecordSet.h"

#include <functional>

#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

// One small family with the awkward links a real file may hold: a father
// with two wives and a link to a missing family, a child of two families, a
// family with two HUSB lines and one without WIFE, links to missing persons.
constexpr const char* kFamily =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F9@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Brown/\n1 SEX f\n1 FAMS @F2@\n1 FAMS @F3@\n"
    "0 @I4@ INDI\n1 NAME Tom /Smith/\n1 SEX m\n1 FAMC @F1@\n1 FAMC @F2@\n1 FAMS @F4@\n"
    "0 @I5@ INDI\n1 NAME Jane /Smith/\n1 SEX U\n1 FAMC @F3@\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Bill /Smith/\n1 FAMC @F9@\n1 FAMC @F1@\n1 FAMS @F1@\n"
    "0 @I7@ INDI\n1 NAME Sue /Smith/\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I99@\n1 CHIL @I6@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I7@\n1 CHIL @I4@\n"
    "0 @F3@ FAM\n1 HUSB @I98@\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I5@\n"
    "0 @F4@ FAM\n1 HUSB @I4@\n1 WIFE @F1@\n"
    "0 TRLR\n";

std::unique_ptr<ZQGedcomRecordSet> load(ZQTextView text) {
  ZQLogCapture quiet;  // the checks report the broken links while loading
  return std::make_unique<ZQGedcomRecordSet>(text, nullptr);
}

struct QueryCase {
  const char* query;
  const char* argument;  // a person or family key
  const char* expected;  // keys joined by spaces; "" for none
};

const QueryCase kQueries[] = {
    {"natalFamilyOfIndi", "@I4@", "@F1@"},
    {"natalFamilyOfIndi", "@I1@", ""},
    {"natalFamilyOfIndi", "@I6@", ""},  // its first FAMC names no family
    {"fatherOfIndi", "@I4@", "@I1@"},
    {"motherOfIndi", "@I4@", "@I2@"},
    {"fatherOfIndi", "@I1@", ""},
    {"motherOfIndi", "@I1@", ""},
    {"fatherOfIndi", "@I5@", ""},  // the first HUSB of @F3@ names no person
    {"motherOfIndi", "@I5@", "@I3@"},
    {"fatherOfIndi", "@I6@", ""},
    {"husbandOfFam", "@F1@", "@I1@"},
    {"wifeOfFam", "@F4@", ""},  // WIFE names a family
    {"husbandsOfFam", "@F3@", "@I1@"},
    {"wivesOfFam", "@F4@", ""},
    {"childrenOfFam", "@F1@", "@I4@ @I6@"},
    {"childrenOfFam", "@F4@", ""},
    {"natalFamiliesOfIndi", "@I4@", "@F1@ @F2@"},
    {"natalFamiliesOfIndi", "@I6@", "@F1@"},
    {"natalFamiliesOfIndi", "@I1@", ""},
    {"spousalFamiliesOfIndi", "@I1@", "@F1@ @F2@"},
    {"spousesOfIndi", "@I1@", "@I2@ @I3@"},   // SEX M: the wives, in FAMS order
    {"spousesOfIndi", "@I3@", "@I1@ @I1@"},   // SEX f: the husbands, no duplicates removed
    {"spousesOfIndi", "@I4@", ""},            // SEX m; the WIFE of @F4@ is no person
    {"spousesOfIndi", "@I5@", ""},            // SEX U
    {"spousesOfIndi", "@I6@", ""},            // no SEX line
    {"childrenOfIndi", "@I1@", "@I4@ @I6@ @I7@ @I4@"},
    {"childrenOfIndi", "@I5@", "@I7@ @I4@"},  // regardless of sex
    {"childrenOfIndi", "@I7@", ""},
};

template <typename Record>
std::string keysOf(const std::vector<Record*>& records) {
  std::string keys;
  for (const Record* record : records) keys += (keys.empty() ? "" : " ") + u8opt(record->key());
  return keys;
}

template <typename Record>
std::string keysOf(const Record* record) {
  return record ? u8opt(record->key()) : "";
}

std::string runQuery(const ZQGedcomRecordSet& set, std::string_view query, const ZQText& key) {
  const ZQGedcomIndiRecord* indi = set.indiWithKey(key);
  const ZQGedcomFamRecord* fam = set.famWithKey(key);
  if (query == "natalFamilyOfIndi") return keysOf(set.natalFamilyOfIndi(indi));
  if (query == "fatherOfIndi") return keysOf(set.fatherOfIndi(indi));
  if (query == "motherOfIndi") return keysOf(set.motherOfIndi(indi));
  if (query == "husbandOfFam") return keysOf(set.husbandOfFam(fam));
  if (query == "wifeOfFam") return keysOf(set.wifeOfFam(fam));
  if (query == "husbandsOfFam") return keysOf(set.husbandsOfFam(fam));
  if (query == "wivesOfFam") return keysOf(set.wivesOfFam(fam));
  if (query == "childrenOfFam") return keysOf(set.childrenOfFam(fam));
  if (query == "natalFamiliesOfIndi") return keysOf(set.natalFamiliesOfIndi(indi));
  if (query == "spousalFamiliesOfIndi") return keysOf(set.spousalFamiliesOfIndi(indi));
  if (query == "spousesOfIndi") return keysOf(set.spousesOfIndi(indi));
  if (query == "childrenOfIndi") return keysOf(set.childrenOfIndi(indi));
  ADD_FAILURE() << "unknown query " << query;
  return "";
}

class ZQGedcomRecordSetQueries : public testing::Test {
 protected:
  void SetUp() override { set_ = load(u16(kFamily)); }
  std::unique_ptr<ZQGedcomRecordSet> set_;
};

}  // namespace

TEST_F(ZQGedcomRecordSetQueries, Relationships) {
  for (const QueryCase& c : kQueries) {
    SCOPED_TRACE(std::string(c.query) + " " + c.argument);
    EXPECT_EQ(runQuery(*set_, c.query, u16(c.argument)), c.expected);
  }
}

TEST_F(ZQGedcomRecordSetQueries, AbsentArgumentsGiveNothing) {
  for (const QueryCase& c : kQueries) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(runQuery(*set_, c.query, u"@NOBODY@"), "");
  }
}

TEST(ZQGedcomRecordSetNameSearch, Examples) {
  auto set = load(
      u"0 @I1@ INDI\n1 NAME John /Smith/\n"
      u"0 @I2@ INDI\n1 NAME Jane /Smith/\n"
      u"0 @I3@ INDI\n1 NAME Bob /Jones/\n1 NAME John Henry /Smith/\n"
      u"0 @I4@ INDI\n1 NAME Joan /SMITH/\n"
      u"0 @I5@ INDI\n1 NAME Henry John /Smith/\n"
      u"0 @I6@ INDI\n1 NAME /Smith/\n"
      u"0 @I7@ INDI\n1 NAME\n");
  struct SearchCase {
    const char16_t* typed;
    const char* found;
  };
  // Bob Jones is found by his second name and sorted by his first.
  const SearchCase kSearches[] = {
      {u"John /Smith/", "@I3@ @I1@"},
      {u"J /Smth/", "@I3@ @I2@ @I4@ @I1@"},
      {u"j /smith/", "@I3@ @I2@ @I4@ @I1@"},
      {u"Jn Hy /Smith/", "@I3@"},
      {u"Hy Jn /Smith/", "@I5@"},  // key HS530
      {u"J /Sm/", ""},             // key JS500, not JS530
      {u"/Smith/", "@I6@"},        // key 0S530
      {u"John Smith", ""},
      {u"", ""},
  };
  for (const SearchCase& c : kSearches) {
    SCOPED_TRACE(u8(c.typed));
    EXPECT_EQ(keysOf(set->indisWithName(ZQOptText(c.typed))), c.found);
  }
  EXPECT_EQ(set->indisWithName(std::nullopt).size(), 0u);
}

TEST(ZQGedcomRecordSetNameSearch, NameKeyLookup) {
  auto set = load(u"0 @I1@ INDI\n1 NAME John /Smith/\n0 @I2@ INDI\n1 NAME Jim /Smyth/\n1 NAME J /Smith/\n");
  const auto* keys = set->indisWithNameKey(u"JS530");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(std::vector<ZQText>(keys->begin(), keys->end()), (std::vector<ZQText>{u"@I1@", u"@I2@"}));
  EXPECT_EQ(set->indisWithNameKey(u"XX000"), nullptr);
}
