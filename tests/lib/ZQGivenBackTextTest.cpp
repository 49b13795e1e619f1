// A viewer gives the decoded text back once the records are made: each
// line table copies the values and keys its lines hold, and the text's
// pages go back to the system range by range. Whatever is read afterwards
// must be what a load that kept the text reads: records, trees, keys, the
// name index and every report.

#include <fmt/format.h>

#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomLineTable.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecord.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"

namespace {

// Persons, families and notes with absent, empty and escaped values, keys
// of every length, broken links and bad lines: large enough to be cut into
// many ranges.
std::string largeFile(bool gedcom7) {
  std::string bytes = gedcom7 ? "0 HEAD\n1 GEDC\n2 VERS 7.0\n" : "0 HEAD\n1 CHAR UTF-8\n";
  for (int n = 0; bytes.size() < (2 << 20); ++n)
    bytes += fmt::format(
        "0 @I{0}@ INDI\n1 NAME Zo\xC3\xAB{0} /Bront\xC3\xAB/\n1 SEX F\n1 FAMS @F{0}@\n1 NOTE\n1 NOTE \n"
        "1 NOTE @@ at the start\n1 FAMC @VOID@\n"
        "0 @F{0}@ FAM\n1 WIFE @I{0}@\n1 CHIL @I{1}@\n2 DATE 1900\n"
        "this line is bad\n"
        "0 @N{0}_WITH_A_LONGER_KEY@ NOTE first\n1 CONT second\n",
        n, n + 1);
  return bytes + "0 TRLR\n";
}

struct Load {
  bool hasText = false;
  std::vector<std::string> records;  // each record's line number, key and GEDCOM text
  std::vector<std::string> found;    // each key as the index finds it
  std::vector<std::string> nameKeys;
  std::vector<std::string> problems;
};

Load load(const std::string& path, ZQGedcomFile::DecodedText decodedText) {
  ThreadLimitScope limit(8);
  const ZQGedcomFile file(path, nullptr, decodedText);
  Load result;
  result.hasText = file.string().has_value();
  const ZQGedcomRecordSet* set = file.recordSet();
  if (!set) return result;
  for (const auto& record : *set->records()) {
    result.records.push_back(fmt::format("{}:{}:{}", record->lineNumber(), u8opt(record->key()),
                                         toUtf8(record->description())));
    if (record->key()) {
      const ZQGedcomRecord* found = set->fullIndex().find(*record->key());
      result.found.push_back(found ? fmt::format("{}", found->lineNumber()) : "none");
    }
  }
  for (const ZQGedcomIndiRecord* person : set->indiRecords())
    if (const auto* keys = set->indisWithNameKey(person->gedcomName()->key()))
      result.nameKeys.push_back(toUtf8(keys->back()));
  for (const auto& problem : file.errors()->problems().problems())
    result.problems.push_back(fmt::format("{} {} {}", problem.kind, problem.line, problem.message));
  return result;
}

}  // namespace

TEST(ZQGivenBackText, ReadsAsTheKeptText) {
  const TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"large.ged", largeFile(false)},
      {"large7.ged", largeFile(true)},
      {"small.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 NOTE\n0 TRLR\n"},
      // Nothing but lines before the first record: the report reads the text.
      {"stray.ged", std::string(1 << 20, 'x') + "\n1 NAME no record\n"},
      {"blank.ged", std::string(1 << 20, ' ') + "\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name, c.bytes);
    const Load kept = load(path, ZQGedcomFile::DecodedText::Kept);
    const Load givenBack = load(path, ZQGedcomFile::DecodedText::GivenBack);
    EXPECT_TRUE(kept.hasText);
    EXPECT_FALSE(givenBack.hasText);
    EXPECT_EQ(givenBack.records, kept.records);
    EXPECT_EQ(givenBack.found, kept.found);
    EXPECT_EQ(givenBack.nameKeys, kept.nameKeys);
    EXPECT_EQ(givenBack.problems, kept.problems);
  }
}

TEST(ZQGivenBackText, ATableWithATreeKeepsItsTextWhereItIs) {
  auto owner = std::make_shared<ZQText>(u"0 @I1@ INDI\n1 NAME A /B/\n1 NOTE \n");
  const auto records = ZQGedcomRecord::gedcomRecordsFromText(*owner, nullptr, nullptr, owner);
  ASSERT_EQ(records.size(), 1u);
  const ZQGedcomNodeRef root = records[0]->root();  // its nodes view the text
  auto* table = const_cast<ZQGedcomLineTable*>(records[0]->lineTable());
  EXPECT_FALSE(table->packInto(*owner));
  EXPECT_EQ(*owner, ZQText(u"0 @I1@ INDI\n1 NAME A /B/\n1 NOTE \n"));
  EXPECT_EQ(u8opt(root->key()), "@I1@");
}

// Packed, the lines read what they read before, and nothing after the
// packed part: absent and empty values stay apart, keys of every record.
TEST(ZQGivenBackText, PackedLinesReadOnlyThePackedPart) {
  auto owner = std::make_shared<ZQText>(u"0 @I1@ INDI\n1 NOTE\n1 NOTE \n1 NAME A /B/\n0 @F22@ FAM\n1 HUSB @I1@\n");
  auto records = ZQGedcomRecord::gedcomRecordsFromText(*owner, nullptr, nullptr, owner);
  ASSERT_EQ(records.size(), 2u);
  const auto linesOf = [&] {
    std::vector<std::string> lines;
    for (const auto& record : records) {
      lines.push_back(u8opt(record->rootKey()));
      for (const auto& line : record->lines()) lines.push_back(u8opt(record->valueOf(line)));
    }
    return lines;
  };
  const std::vector<std::string> before = linesOf();
  const ZQText description = ZQGedcomRecord::gedcomRecordsFromText(*owner, nullptr)[0]->description();
  auto* table = const_cast<ZQGedcomLineTable*>(records[0]->lineTable());
  ASSERT_EQ(records[1]->lineTable(), table);
  const std::optional<size_t> used = table->packInto(*owner);
  ASSERT_TRUE(used);
  EXPECT_EQ(*used, ZQTextView(u"@I1@A /B/@F22@@I1@").size());
  std::fill(owner->begin() + static_cast<std::ptrdiff_t>(*used), owner->end(), u'#');
  EXPECT_EQ(linesOf(), before);
  EXPECT_EQ(records[0]->description(), description);
}
