// A record's key is a view of the text its line table keeps: the same key
// however the record was made, and valid for as long as the record, even
// when the record is all that is left of its load, and across a new root.

#include <fmt/format.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

std::vector<std::string> keysOf(const ZQGedcomRecordList& records) {
  std::vector<std::string> keys;
  for (const auto& record : records) keys.push_back(u8opt(record->key()));
  return keys;
}

struct KeyCase {
  const char* name;
  const char* text;
  std::vector<std::string> keys;
};

const KeyCase kKeyCases[] = {
    {"records without a key", "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR", {"<absent>", "@I1@", "<absent>"}},
    // Keys on lines inside a record lie between the records' own keys.
    {"keys inside records", "0 @N1@ NOTE\n1 @X1@ CONT x\n2 @X2@ CONC y\n0 @N2@ NOTE\n0 SUBM\n1 @X3@ NOTE", {"@N1@", "@N2@", "<absent>"}},
    {"lines left out", "1 @S@ stray\n0 @I1@ INDI\n2 @B@ bad level\nno line\n0 @I2@ INDI\n1 @C@ NOTE\n0 @I3@ INDI", {"@I1@", "@I2@", "@I3@"}},
    {"long and wide keys", "0 @PERSON-WITH-A-LONG-KEY@ INDI\n0 @Ü名@ SOUR\n0 FAM\n0 @F1@ FAM", {"@PERSON-WITH-A-LONG-KEY@", "@Ü名@", "<absent>", "@F1@"}},
    {"a key twice", "0 @I1@ INDI\n0 @I1@ FAM", {"@I1@", "@I1@"}},
};

}  // namespace

TEST(ZQGedcomRecordKey, IsTheKeyOfTheRecordsOwnLineHoweverTheRecordIsMade) {
  const ZQLogCapture quiet;
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const auto text = std::make_shared<const ZQText>(u16(c.text));
    const std::vector<ZQTextView> lines = linesAtNewlines(*text);
    std::vector<std::pair<const char*, ZQGedcomRecordList>> made;
    made.emplace_back("lines in the text", ZQGedcomRecord::gedcomRecordsFromText(*text, nullptr, nullptr, text));
    made.emplace_back("lines copied", ZQGedcomRecord::gedcomRecordsFromText(*text, nullptr));
    made.emplace_back("lines listed", std::move(*ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr)));
    ZQGedcomRecordList fromTrees;
    for (const auto& record : made.front().second) fromTrees.push_back(ZQGedcomRecord::makeRecord(record->root(), nullptr));
    made.emplace_back("from trees", std::move(fromTrees));
    for (const auto& [how, records] : made) {
      SCOPED_TRACE(how);
      EXPECT_EQ(keysOf(records), c.keys);
      for (const auto& record : records) {
        EXPECT_EQ(record->key(), record->rootKey());
        EXPECT_EQ(record->key(), record->root()->key());
      }
    }
  }
}

TEST(ZQGedcomRecordKey, LastsAsLongAsTheRecord) {
  ZQGedcomRecordList records;
  {
    auto text = std::make_shared<const ZQText>(u"0 @PERSON-WITH-A-LONG-KEY@ INDI\n1 NAME A /B/\n0 @F1@ FAM");
    records = ZQGedcomRecord::gedcomRecordsFromText(*text, nullptr, nullptr, text);
  }
  // The person alone is left of the load: its text and its table live on in it.
  std::unique_ptr<ZQGedcomRecord> person = std::move(records.front());
  records.clear();
  EXPECT_EQ(u8opt(person->key()), "@PERSON-WITH-A-LONG-KEY@");
  EXPECT_EQ(u8opt(person->firstChildValue(u"NAME")), "A /B/");
}

TEST(ZQGedcomRecordKey, StaysWhereItWasAcrossANewRoot) {
  // One person: the record is its table's only holder, and the set's index
  // views its long key.
  const ZQLogCapture quiet;
  auto text = std::make_shared<const ZQText>(u"0 @PERSON-WITH-A-LONG-KEY@ INDI\n1 NAME A /B/");
  ZQGedcomRecordSet set(ZQTextView(*text), nullptr, text);
  text.reset();
  ZQGedcomIndiRecord* person = set.indiByIndex(0);
  ASSERT_NE(person, nullptr);
  const ZQTextView before = *person->key();
  const ZQGedcomNodeRef& root = person->root();

  auto other = std::make_shared<ZQGedcomNode>(0, u"@OTHER@", u"INDI", std::nullopt, 1);
  person->setRoot(other);
  EXPECT_EQ(root, other);  // a reference to the root sees the new one
  EXPECT_EQ(u8opt(person->rootKey()), "@OTHER@");
  ASSERT_TRUE(person->key());
  EXPECT_EQ(person->key()->data(), before.data());
  EXPECT_EQ(u8(*person->key()), "@PERSON-WITH-A-LONG-KEY@");
  EXPECT_EQ(set.indiWithKey(u"@PERSON-WITH-A-LONG-KEY@"), person);

  person->setRoot(nullptr);  // and again, to no tree at all
  EXPECT_EQ(u8opt(person->key()), "@PERSON-WITH-A-LONG-KEY@");
  EXPECT_EQ(person->numNodes(), 0);

  person->setKey(ZQText(u"@NEW@"));
  EXPECT_EQ(u8opt(person->key()), "@NEW@");
  EXPECT_EQ(set.indiWithKey(u"@PERSON-WITH-A-LONG-KEY@"), person);  // the old key's text stays
  person->setKey(std::nullopt);
  EXPECT_EQ(person->key(), std::nullopt);
}

TEST(ZQGedcomRecordKey, OfARecordMadeFromATreeStaysAcrossNewRoots) {
  auto first = std::make_shared<ZQGedcomNode>(0, u"@N1@", u"NOTE", u"one", 1);
  std::unique_ptr<ZQGedcomRecord> note = ZQGedcomRecord::initWithRoot(first, nullptr);
  ASSERT_NE(note, nullptr);
  const ZQTextView before = *note->key();
  // The first tree goes: the record's copy of its lines keeps the key.
  note->setRoot(std::make_shared<ZQGedcomNode>(0, u"@N2@", u"NOTE", u"two", 2));
  first.reset();
  note->setRoot(std::make_shared<ZQGedcomNode>(0, ZQOptText(), u"NOTE", u"three", 3));
  EXPECT_EQ(note->key()->data(), before.data());
  EXPECT_EQ(u8opt(note->key()), "@N1@");
  EXPECT_EQ(note->rootKey(), std::nullopt);
  EXPECT_EQ(u8(note->description()), "0 NOTE three\n");

  std::unique_ptr<ZQGedcomRecord> unkeyed =
      ZQGedcomRecord::initWithRoot(std::make_shared<ZQGedcomNode>(0, ZQOptText(), u"HEAD", std::nullopt, 1), nullptr);
  EXPECT_EQ(unkeyed->key(), std::nullopt);
  unkeyed->setRoot(std::make_shared<ZQGedcomNode>(0, u"@H@", u"HEAD", std::nullopt, 1));
  EXPECT_EQ(unkeyed->key(), std::nullopt);
}
