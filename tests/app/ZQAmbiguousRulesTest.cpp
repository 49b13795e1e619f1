// A rule file that offers a line the same rule along many paths makes a
// search without memory take time exponential in the depth; the matching
// remembers outcomes and gives exactly the codes of the full search.

#include <string>

#include "ZQGedcomSpecification.h"
#include "ZQSpecificationFixtures.h"
#include "TestSupport.h"

namespace {

// A person whose NOTE lines nest `depth` deep, with a user tag at the bottom
// that no rule accepts, so that every attempt fails there.
std::vector<std::string> codesAtDepth(ZQGedcomSpecification& rules, int depth) {
  ZQText text = u"0 @I1@ INDI\n";
  for (int level = 1; level <= depth; ++level) text += u16(std::to_string(level) + " NOTE n\n");
  text += u16(std::to_string(depth + 1) + " _X y\n");
  std::vector<ZQGedcomNodeRef> records = recordsFromText(text);
  rules.validateRecord(records[0].get());
  return codeListing(*records[0]);
}

}  // namespace

TEST(ZQAmbiguousRules, CodesAreThoseOfTheFullSearchAtEveryDepth) {
  auto rules = ZQGedcomSpecification::initFromSpecification(
      u"indi_record : INDI [ a ] ; a : NOTE [ a ] NOTE [ a ] NOTE [ a ] ;");
  ASSERT_NE(rules, nullptr);
  // Depth 8 stays below the steps after which outcomes are remembered,
  // depth 16 (3^16 attempts without memory) goes far beyond them.
  for (int depth : {1, 8, 16}) {
    SCOPED_TRACE(depth);
    std::vector<std::string> want = {"badchild\t0 @I1@ INDI"};
    for (int level = 1; level <= depth; ++level)
      want.push_back("badchild\t" + std::string(2 * level, ' ') + std::to_string(level) + " NOTE n");
    want.push_back("bad\t" + std::string(2 * (depth + 1), ' ') + std::to_string(depth + 1) + " _X y");
    EXPECT_EQ(codesAtDepth(*rules, depth), want);
  }
}

// The marks of failed attempts stay, also where an outcome is remembered:
// the first NAME item fails on SURN but marks GIVN good, the second fails
// on GIVN and marks SURN good.
TEST(ZQAmbiguousRules, MarksOfFailedAttemptsStay) {
  auto rules = ZQGedcomSpecification::initFromSpecification(
      u"indi_record : INDI [ a ] ; a : NOTE [ a ] NOTE [ a ] NOTE [ a ] name ; name : NAME [ GIVN ] NAME [ SURN ] ;");
  ASSERT_NE(rules, nullptr);
  ZQText text = u"0 @I1@ INDI\n";
  const int depth = 14;
  for (int level = 1; level <= depth; ++level) text += u16(std::to_string(level) + " NOTE n\n");
  text += u16(std::to_string(depth + 1) + " NAME A /B/\n" + std::to_string(depth + 2) + " GIVN A\n" +
              std::to_string(depth + 2) + " SURN B\n" + std::to_string(depth + 1) + " _X y\n");
  std::vector<ZQGedcomNodeRef> records = recordsFromText(text);
  rules->validateRecord(records[0].get());
  const std::vector<std::string> codes = codeListing(*records[0]);
  ASSERT_EQ(codes.size(), static_cast<size_t>(depth + 5));
  EXPECT_EQ(codes[depth + 1].substr(0, codes[depth + 1].find('\t')), "good");  // NAME
  EXPECT_EQ(codes[depth + 2].substr(0, codes[depth + 2].find('\t')), "good");  // GIVN
  EXPECT_EQ(codes[depth + 3].substr(0, codes[depth + 3].find('\t')), "good");  // SURN
  EXPECT_EQ(codes[depth + 4].substr(0, codes[depth + 4].find('\t')), "bad");   // _X
}
