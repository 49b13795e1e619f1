// The name key, the display forms and the parts read straight from a value
// must be those of the parsed name for every value, and a person's name,
// made when first asked for, must be the same one on every thread.

#include <filesystem>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQGedcomRecordSet.h"
#include "TestSupport.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"

namespace {

// Calls check(value) for every text of up to `longest` characters from
// units that play a part in the parse: slashes, white of both kinds,
// letters with soundex digits, with none (vowels, H, W), in both cases, a
// digit and one unit beyond ASCII.
template <typename Check>
void forEveryShortValue(size_t longest, Check check) {
  constexpr char16_t kUnits[] = {u'/', u' ', u'\t', u'a', u'B', u'l', u'h', u'1', u'\u00e9'};
  constexpr size_t kUnitCount = std::size(kUnits);
  std::vector<size_t> digits;
  for (size_t length = 0; length <= longest; ++length) {
    digits.assign(length, 0);
    while (true) {
      ZQText value;
      for (size_t d : digits) value += kUnits[d];
      check(value);
      size_t at = 0;
      while (at < length && ++digits[at] == kUnitCount) digits[at++] = 0;
      if (at == length) break;
    }
  }
}

// The parts read in place, checked against the parse: the same parts and
// surname, each a view of the value but for a joined surname, which a sort
// must copy to keep. `parts` and `joined` come in holding another name's.
void expectPartsInPlaceAreTheParse(ZQOptTextView value, std::vector<ZQTextView>& parts, ZQText& joined) {
  const int32_t surnameIndex = ZQGedcomName::partsInPlace(value, parts, joined);
  const ZQGedcomName name(value);
  const std::vector<ZQText> expected = name.parts() ? *name.parts() : std::vector<ZQText>();
  const bool same = surnameIndex == name.surnameIndex() && std::equal(parts.begin(), parts.end(), expected.begin(),
                                                                      expected.end());
  ASSERT_TRUE(same) << "value \"" << u8opt(value) << "\": surname " << surnameIndex << " for "
                    << name.surnameIndex() << ", " << parts.size() << " parts for " << expected.size() << ", first \""
                    << (parts.empty() ? "" : u8(parts[0])) << "\"";
  for (size_t p = 0; p < parts.size(); ++p) {
    const bool inValue = parts[p].data() >= value->data() && parts[p].data() + parts[p].size() <= value->data() + value->size();
    const bool inJoined = static_cast<int32_t>(p) == surnameIndex && parts[p].data() == joined.data();
    ASSERT_TRUE(inValue || inJoined) << "part " << p << " of \"" << u8opt(value) << "\" is a copy";
  }
}

}  // namespace

TEST(ZQNameKey, PartsReadInPlaceAreTheParsedNamesParts) {
  std::vector<ZQTextView> parts;
  ZQText joined;
  forEveryShortValue(6, [&](const ZQText& value) { expectPartsInPlaceAreTheParse(ZQTextView(value), parts, joined); });
  // Longer values: surnames of several runs (joined by single spaces, left
  // behind for the next name), white beyond ASCII cutting runs, a second
  // pair of slashes, an empty surname, and an absent value.
  const char16_t* const kValues[] = {
      u"John Henry /Smith/ Jr", u"/ van  der   Berg /", u"a b/c d/e f/g h", u"Jean /de\u00a0la\u3000Fontaine/ x",
      u"\u2028Ann\u2029Mary\u0085/Lee/", u"Lamhfionn //", u"Bo / /", u"/Smith", u"John /Le\x0b Blanc\r",
      u"\u00c9mile\u00a0/Zola/\u00a0fils", u"//Cher//x//", u"/\u674e/", u"\U0001F600 /\U0001F600 b/",
  };
  for (const char16_t* value : kValues) expectPartsInPlaceAreTheParse(ZQTextView(value), parts, joined);
  expectPartsInPlaceAreTheParse(std::nullopt, parts, joined);
  expectPartsInPlaceAreTheParse(ZQTextView(), parts, joined);
}

TEST(ZQNameKey, PartsReadInPlaceOfEveryNameInTheRealFiles) {
  SKIP_WITHOUT_SHARED_DATA();
  std::vector<ZQTextView> parts;
  ZQText joined;
  size_t names = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sharedDataDir())) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".ged" && extension != ".GED") continue;
    SCOPED_TRACE(entry.path().string());
    ZQLogCapture log;
    const ZQGedcomFile file(entry.path().string());
    if (!file.recordSet()) continue;
    for (const ZQGedcomIndiRecord* person : file.recordSet()->indiRecords()) {
      person->forEachChild(u"NAME", [&](const ZQGedcomRecord::Line& line) {
        ++names;
        expectPartsInPlaceAreTheParse(person->valueOf(line), parts, joined);
      });
    }
  }
  EXPECT_GT(names, size_t{1000});
}

TEST(ZQNameKey, ReadStraightIsTheParsedNamesKey) {
  forEveryShortValue(6, [](const ZQText& value) {
    const ZQText expected = ZQGedcomName(ZQTextView(value)).key();
    ASSERT_EQ(u8(ZQGedcomName::keyOf(ZQTextView(value))), u8(expected)) << "value \"" << u8(value) << "\"";
  });

  // Longer values: soundex runs cut at four, words in the surname, the
  // initial after the surname, and an absent value.
  const char16_t* const kValues[] = {
      u"John Henry /Smith/ Jr", u"/ van  der   Berg /", u"/Ashcroft/", u"/Pfister Tymczak/",
      u"  /  Le\x0b Blanc\r/  jean", u"///x", u"Anne-Marie /O'Brien-Smythe/", u"\x0c/\x0c/\x0c/q",
      u"/Lloyd Lloyd Lloyd/",
  };
  for (const char16_t* value : kValues)
    EXPECT_EQ(u8(ZQGedcomName::keyOf(ZQTextView(value))), u8(ZQGedcomName(ZQTextView(value)).key())) << u8(value);
  EXPECT_EQ(u8(ZQGedcomName::keyOf(std::nullopt)), u8(ZQGedcomName(std::nullopt).key()));
}

TEST(ZQNameKey, DisplayFormsWrittenStraightAreTheParsedNamesForms) {
  for (ZQDeliverableKind kind : {ZQDeliverableKind::Intel, ZQDeliverableKind::PowerPC}) {
    DeliverableScope deliverable(kind);
    for (const bool surnameFirst : {true, false}) {
      for (const bool surnameUpper : {true, false}) {
        SCOPED_TRACE(fmt::format("PowerPC {} surname first {} upper {}", kind == ZQDeliverableKind::PowerPC,
                                 surnameFirst, surnameUpper));
        const auto check = [&](ZQOptTextView value) {
          const ZQText expected = ZQGedcomName(value).formatSurnameFirst(surnameFirst, surnameUpper, 64);
          ASSERT_EQ(u8(ZQGedcomName::formatSurnameFirst(value, surnameFirst, surnameUpper, 64)), u8(expected))
              << "value \"" << u8opt(value) << "\"";
        };
        forEveryShortValue(5, check);
        for (const char16_t* value : {u"John Henry /Smith/ Jr", u"/ van  der   Berg /  x", u"a b/c d/e f/g h"})
          check(ZQTextView(value));
        check(std::nullopt);
      }
    }
  }
}

TEST(ZQNameKey, PersonsNameIsMadeOnceForAllThreads) {
  // A key that does not fit a byte a character ("\u0100") is made when asked.
  for (const char16_t* value : {u"John /Smith/", u"\u0100nna /\u0100bel/"}) {
    SCOPED_TRACE(u8(value));
    const ZQText text = ZQText(u"0 @I1@ INDI\n1 NAME ") + value + u"\n0 TRLR\n";
    const ZQGedcomRecordSet set(ZQTextView(text), nullptr);
    const ZQGedcomIndiRecord& person = *set.indiByIndex(0);
    EXPECT_EQ(u8(person.nameKey()), u8(ZQGedcomName(ZQTextView(value)).key()));
    // Shown before it is parsed, then after: the same text.
    const ZQOptText shown = person.nameSurnameFirst(true, false, 64);

    constexpr size_t kThreads = 8;
    std::vector<const ZQGedcomName*> seen(kThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { seen[t] = person.gedcomName(); });
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (const ZQGedcomName* name : seen) EXPECT_EQ(name, seen[0]);
    EXPECT_EQ(seen[0]->original(), ZQOptText(value));
    EXPECT_EQ(person.nameSurnameFirst(true, false, 64), shown);
    EXPECT_EQ(u8(person.nameKey()), u8(seen[0]->key()));
  }
}
