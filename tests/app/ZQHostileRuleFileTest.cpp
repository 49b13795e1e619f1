// Rule files that could drive the parser or the matching out of bounds.

#include <string>

#include "TestSupport.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomSpecification.h"
#include "platform/ZQLog.h"

namespace {

std::string repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// 0 @I1@ INDI with NOTE lines nested `depth` levels below it.
ZQGedcomNodeRef nestedRecord(int depth) {
  auto root = std::make_shared<ZQGedcomNode>(0, u"@I1@", u"INDI", std::nullopt);
  ZQNode* tip = root.get();
  for (int level = 1; level <= depth; ++level) {
    auto next = std::make_shared<ZQGedcomNode>(level, u"NOTE", std::nullopt);
    ZQNode* raw = next.get();
    tip->addChild(std::move(next));
    tip = raw;
  }
  return root;
}

}  // namespace

TEST(ZQHostileRuleFile, ParsesOrRejectsWithinBounds) {
  struct Case {
    const char* name;
    std::string text;
    bool loads;
  };
  const Case cases[] = {
      {"10,000 nested brackets", "indi_record : INDI " + repeat("[ NOTE ", 10'000) + repeat("] ", 10'000) + ";", true},
      {"10,000 unclosed brackets", "indi_record : INDI " + repeat("[ NOTE ", 10'000) + ";", false},
      // Too long an identifier ends the text before it; the rules before it stay.
      {"10,000-character identifier", "indi_record : INDI [ NOTE ] ; " + repeat("x", 10'000) + " : NOTE ;", true},
      {"rule that refers to itself", "indi_record : INDI [ loop ] ; loop : loop ;", false},
      {"two rules that refer to each other", "indi_record : INDI [ a ] ; a : b ; b : ( a NOTE ) ;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQLogCapture log;
    auto rules = ZQGedcomSpecification::initFromSpecification(u16(c.text));
    EXPECT_EQ(rules != nullptr, c.loads);
    if (!rules) continue;
    ZQGedcomNodeRef record = nestedRecord(20'000);
    rules->validateRecord(record.get());
    EXPECT_NE(record->attributeForKey(u"validcode"), nullptr);
  }
}
