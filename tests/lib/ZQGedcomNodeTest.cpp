/*
 * Parses single GEDCOM lines into nodes and checks what the nodes keep, print and copy. A table
 * drives the line grammar, comparing the level, key, tag, value and error of each line as well as
 * its printed form. The parser reports through an error argument besides the returned node,
 * because a line may give no node without being wrong. The other tests build or change nodes
 * directly and cover levels, keys, copies and the small functions that recognise cross-references
 * and tags.
 */
#include "ZQGedcomNode.h"

#include "ZQGedcomErrors.h"
#include "TestSupport.h"

namespace {

// One input line with its expected outcome. When node is false the fields from level to value, and
// printed, are not looked at.
struct LineCase {
  const char16_t* line;
  // False together with error false means a line that is skipped silently, as one of spaces alone
  // is. A wholly empty line is an error instead.
  bool node;
  int32_t level;
  const char16_t* key;  // nullptr: absent
  const char16_t* tag;
  const char16_t* value;  // nullptr: absent
  bool error;
  // Spacing is normalised to single spaces between the fields, but spaces inside the value stay:
  // "John  Smith" keeps both.
  const char* printed;  // the GEDCOM line form of the node
};

// A level ends at its last digit, so "1NAME x" needs no space, and one too large is held at
// INT32_MAX. A tag needs two characters, which makes "1 N" an error. "@@" has nothing between its
// signs, so it is read as the tag and INDI as its value. A cross-reference after the level is the
// key, and a tag must still follow it.
const LineCase kLines[] = {
    {u"0 HEAD", true, 0, nullptr, u"HEAD", nullptr, false, "0 HEAD"},
    {u"0 @I1@ INDI", true, 0, u"@I1@", u"INDI", nullptr, false, "0 @I1@ INDI"},
    {u"1 NAME John /Smith/", true, 1, nullptr, u"NAME", u"John /Smith/", false, "1 NAME John /Smith/"},
    {u"1 NAME John /Smith/  ", true, 1, nullptr, u"NAME", u"John /Smith/", false, "1 NAME John /Smith/"},
    {u"1   NAME   John  Smith  ", true, 1, nullptr, u"NAME", u"John  Smith", false, "1 NAME John  Smith"},
    {u"1 NAME", true, 1, nullptr, u"NAME", nullptr, false, "1 NAME"},
    {u"1 NAME ", true, 1, nullptr, u"NAME", nullptr, false, "1 NAME"},
    {u"1NAME x", true, 1, nullptr, u"NAME", u"x", false, "1 NAME x"},
    {u"+2 PLAC Ely", true, 2, nullptr, u"PLAC", u"Ely", false, "2 PLAC Ely"},
    {u"-1 FOO", true, -1, nullptr, u"FOO", nullptr, false, "-1 FOO"},
    {u"0 @@ INDI", true, 0, nullptr, u"@@", u"INDI", false, "0 @@ INDI"},
    {u"0\t@I1@\tINDI", true, 0, u"@I1@", u"INDI", nullptr, false, "0 @I1@ INDI"},
    {u"0 @I1@ INDI extra", true, 0, u"@I1@", u"INDI", u"extra", false, "0 @I1@ INDI extra"},
    {u"1 FAMC @F1@", true, 1, nullptr, u"FAMC", u"@F1@", false, "1 FAMC @F1@"},
    {u"\u00a01\u3000NAME\u00a0x", true, 1, nullptr, u"NAME", u"x", false, "1 NAME x"},
    {u"99999999999 DEEP", true, INT32_MAX, nullptr, u"DEEP", nullptr, false, "2147483647 DEEP"},
    {u"   ", false, 0, nullptr, nullptr, nullptr, false, nullptr},
    {u"", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"1", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"1 ", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"X NAME", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"1 N", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"0 @I1@", false, 0, nullptr, nullptr, nullptr, true, nullptr},
    {u"0 @I1@ ", false, 0, nullptr, nullptr, nullptr, true, nullptr},
};

// nullptr stays absent instead of turning into an empty text, a difference the key and value
// comparisons depend on.
ZQOptText opt(const char16_t* text) { return text ? ZQOptText(text) : std::nullopt; }

}  // namespace

TEST(ZQGedcomNode, LineGrammar) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(u8(c.line));
    // Filled beforehand to prove that the parser clears an old error on success and on a skipped
    // line.
    ZQOptText error = ZQText(u"stale");
    ZQGedcomNodeRef node = ZQGedcomNode::initFromString(ZQTextView(c.line), error);
    EXPECT_EQ(error.has_value(), c.error);
    if (c.error) {
      EXPECT_EQ(*error, ZQGedcomErrorLineSyntax);
    }
    ASSERT_EQ(node != nullptr, c.node);
    if (!node) continue;
    EXPECT_EQ(node->level(), c.level);
    EXPECT_EQ(node->key(), opt(c.key));
    EXPECT_EQ(node->tag(), ZQText(c.tag));
    EXPECT_EQ(node->value(), opt(c.value));
    // The parser sees one line without its position, so the number stays 0 until setLineNumber is
    // called.
    EXPECT_EQ(node->lineNumber(), 0);
    EXPECT_EQ(u8(node->description()), c.printed);
  }
}

// A missing line is treated like an empty one, not like a blank one.
TEST(ZQGedcomNode, AbsentLineIsSyntaxError) {
  ZQOptText error;
  EXPECT_EQ(ZQGedcomNode::initFromString(std::nullopt, error), nullptr);
  EXPECT_EQ(error, ZQOptText(ZQGedcomErrorLineSyntax));
}

// The constructor raises -1 to 0, while initFromString keeps the -1 of "-1 FOO", so a negative
// level can still be seen after parsing.
TEST(ZQGedcomNode, ConstructorsStoreNoNegativeLevel) {
  ZQGedcomNode top(-1, u"top", std::nullopt);
  EXPECT_EQ(top.level(), 0);
  ZQGedcomNode line(2, u"@N1@", u"NOTE", u"x", 9);
  EXPECT_EQ(line.lineNumber(), 9);
  EXPECT_EQ(line.key(), ZQOptText(u"@N1@"));
}

// A key set by hand replaces the one before it, a loaded one included; an
// empty key stays present, apart from no key at all.
TEST(ZQGedcomNode, SetKey) {
  ZQOptText error;
  ZQGedcomNodeRef line = ZQGedcomNode::initFromString(ZQTextView(u"0 @I1@ INDI"), error);
  // The order matters: a long key follows an absent one and a short key follows the long one, so
  // leftovers of the previous key would show.
  const std::optional<ZQText> keys[] = {u"@I2@", u"", std::nullopt, u"@a much longer key than the room in a text@",
                                        u"@I3@"};
  for (const std::optional<ZQText>& key : keys) {
    line->setKey(key);
    EXPECT_EQ(line->key(), key);
    // An empty key still prints its separating space, giving "0  INDI" with two spaces, where an
    // absent key gives one.
    EXPECT_EQ(u8(line->description()), key ? "0 " + u8(*key) + " INDI" : "0 INDI");
  }
}

TEST(ZQGedcomNode, CopyDropsLineNumberAttributesAndNegativeLevel) {
  ZQOptText error;
  // Parsed rather than constructed, since only parsing leaves a negative level for the copy to
  // drop.
  ZQGedcomNodeRef root = ZQGedcomNode::initFromString(ZQTextView(u"-1 @I1@ INDI x"), error);
  root->setLineNumber(4);
  root->setAttribute(ZQText(u"bad"), u"validcode");
  ZQGedcomNodeRef child = ZQGedcomNode::initFromString(ZQTextView(u"1 NAME A /B/"), error);
  root->addChild(child);

  auto copy = root->copyGedcom();
  EXPECT_EQ(copy->level(), 0);
  EXPECT_EQ(copy->key(), ZQOptText(u"@I1@"));
  EXPECT_EQ(copy->value(), ZQOptText(u"x"));
  EXPECT_EQ(copy->lineNumber(), 0);
  EXPECT_EQ(copy->attributes(), nullptr);
  ASSERT_EQ(copy->numChildren(), 1);
  // The copied child must itself be a ZQGedcomNode, with its own tag and value, not merely a node
  // of the base type.
  auto* childCopy = dynamic_cast<ZQGedcomNode*>((*copy->children())[0].get());
  ASSERT_NE(childCopy, nullptr);
  EXPECT_EQ(u8(childCopy->description()), "1 NAME A /B/");
}

// A cross-reference needs at least one character between its at signs: "@@@" strips to "@", while
// "@@" is none and comes back unchanged. "@I1@" also passes as a valid tag, so the tag check alone
// cannot tell a key from a tag.
TEST(ZQGedcomNode, KeyFunctions) {
  struct Case {
    const char16_t* text;
    bool crossReference;
    const char16_t* stripped;
    bool validTag;
  };
  const Case cases[] = {
      {u"@I1@", true, u"I1", true}, {u"@@@", true, u"@", true}, {u"@@", false, u"@@", true},
      {u"I1", false, u"I1", true},  {u"@", false, u"@", false}, {u"", false, u"", false},
      {u"@F1@", true, u"F1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.text));
    EXPECT_EQ(isCrossReference(ZQOptText(c.text)), c.crossReference);
    EXPECT_EQ(stripAts(ZQOptText(c.text)), ZQOptText(c.stripped));
    EXPECT_EQ(isValidTag(ZQOptText(c.text)), c.validTag);
  }
  EXPECT_FALSE(isCrossReference(ZQOptText()));
  EXPECT_EQ(stripAts(std::nullopt), std::nullopt);
  EXPECT_FALSE(isValidTag(std::nullopt));
}
