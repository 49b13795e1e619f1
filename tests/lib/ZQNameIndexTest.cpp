// The name index lists, under each key of a person's level-1 NAME values,
// the person once, in person order: on a text large enough to be grouped
// in several line tables, whose tags are numbered apart, it must be the
// index one reads off the persons' lines name by name.

#include <string>

#include <fmt/format.h>

#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "TestSupport.h"

namespace {

// Each person takes a few of these NAME lines (or none), turn by turn: a
// second name with the first one's key, an empty value, a name below an
// event, accented names and keys that do not fit a byte a character.
const char* const kNameLines[] = {
    "1 NAME Jan /Kowalski/\n",
    "1 NAME Jan /Kowalsky/\n",
    "1 NAME\n",
    "1 BIRT\n2 NAME Hidden /Below/\n",
    "1 NAME Zo\u00eb /Bront\u00eb/\n",
    "1 NAME \u0100da /\u0100bel/\n",
    "1 NAME \u00dfen /Stra\u00dfe/\n",
    "1 NAME /Only/\n",
    "1 SEX F\n",
};

std::string largeText() {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  const size_t kinds = std::size(kNameLines);
  for (size_t n = 0; text.size() < (3u << 20); ++n) {
    text += fmt::format("0 @I{}@ INDI\n", n);
    for (size_t line = 0; line < n % 4; ++line) text += kNameLines[(n * 7 + line * 3) % kinds];
    // Every few persons the same surname, another key per copy.
    text += fmt::format("1 NAME {} /Name{}/\n", static_cast<char>('A' + n % 26), n % 5);
  }
  return text + "0 TRLR\n";
}

}  // namespace

TEST(ZQNameIndex, IsWhatThePersonsNamesGive) {
  ZQLogCapture log;
  const std::string bytes = largeText();
  const ZQText text = fromUtf8(bytes);
  const ZQGedcomRecordSet set(ZQTextView(text), nullptr);
  ASSERT_GT(set.numIndis(), 10000);

  ZQGedcomRecordSet::NameIndex expected;
  for (const ZQGedcomIndiRecord* person : set.indiRecords()) {
    person->forEachChild(u"NAME", [&](const ZQGedcomRecord::Line& name) {
      const ZQOptTextView value = person->valueOf(name);
      if (!value || value->empty()) return;
      std::vector<ZQTextView>& persons = expected[ZQGedcomName(value).key()];
      if (persons.empty() || persons.back() != *person->key()) persons.push_back(*person->key());
    });
  }
  EXPECT_EQ(set.nameIndex().size(), expected.size());
  for (const auto& [key, persons] : expected) {
    SCOPED_TRACE(u8(key));
    const auto* listed = set.indisWithNameKey(key);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(*listed, persons);
  }
}
