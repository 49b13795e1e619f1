/*
 * Checks how rule-file text becomes a tree of rules, and how one map by rule name and one by
 * record tag point into that tree. The main test runs a table of texts through both the parser
 * object and the factory, writes each resulting tree back as text and compares it with the
 * expected form, so a wrong nesting or item type shows as a readable difference. Further tests
 * take the tokens one by one, the rejection of rules that lead back to themselves, and loading
 * from disk.
 */
#include <algorithm>
#include <filesystem>

#include "ZQGedcomSpecification.h"
#include "TestSupport.h"
#include "platform/ZQLog.h"

namespace {

// The rule tree written back in the rule-file syntax, one space between
// tokens; rule references are shown as "=name" so that an item of the
// wrong type shows.
std::string itemText(const ZQNode& item);

// Puts a space before each item rather than between items, so a rule without items still comes out
// as "a : ;". It and itemText call each other, one round per bracket level, hence the declaration
// above.
std::string itemsText(const ZQNode& parent) {
  std::string text;
  if (!parent.children()) return text;
  for (const ZQNodeRef& child : *parent.children()) text += " " + itemText(*child);
  return text;
}

std::string itemText(const ZQNode& item) {
  const ZQAttributeValue* type = item.attributeForKey(u"type");
  const ZQText* kind = type ? std::get_if<ZQText>(type) : nullptr;
  std::string text;
  if (kind && *kind == u"tag") {
    text = u8(item.name());
  } else if (kind && *kind == u"rule") {
    text = "=" + u8(item.name());
  } else if (kind && *kind == u"tagset" && item.name() == u"tagset") {
    text = "(";
    const ZQAttributeValue* tags = item.attributeForKey(u"tagarray");
    const auto* list = tags ? std::get_if<std::vector<ZQText>>(tags) : nullptr;
    // Also reached when the attribute holds something other than a list of texts; the phrase
    // matches no expected text, so the comparison fails instead of a null pointer being read.
    if (!list) return "(no tagarray)";
    for (const ZQText& tag : *list) text += " " + u8(tag);
    text += " )";
  } else {
    // Catches an item with no type, an unknown type, or a tag set under another name. No expected
    // text contains "?", so such an item fails the comparison.
    return "?" + u8(item.name());
  }
  // Brackets depend on children alone, so an empty pair of brackets could not be told from none
  // here.
  if (item.numChildren() > 0) text += " [" + itemsText(item) + " ]";
  return text;
}

std::string rulesText(const ZQNode& root) {
  std::string text;
  if (!root.children()) return text;
  for (const ZQNodeRef& rule : *root.children()) {
    if (!text.empty()) text += " ";
    text += u8(rule->name()) + " :" + itemsText(*rule) + " ;";
  }
  return text;
}

// Sorted, so that the expected strings don't depend on the order in which the map hands out its
// keys.
std::string mapKeys(const ZQGedcomSpecification::ZQRuleMap& map) {
  std::vector<std::string> keys;
  for (const auto& [key, node] : map) keys.push_back(u8(key));
  std::sort(keys.begin(), keys.end());
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : " ") + key;
  return text;
}

// The longest identifier the parser takes: the table accepts these 99 characters as a rule
// reference, while one more "b" stops the parsing with a logged error.
const std::string kLongName(99, 'b');

struct ParseCase {
  std::string file;
  // An empty string is not the same as absent: it means that the parse succeeded and gave a tree
  // without rules. The two map fields below are compared only when this one is present.
  std::optional<std::string> rules;  // absent: the file does not parse
  const char* ruleMap;
  const char* recordMap;
  const char* log;    // the one log line, or nullptr for none
};

// Three outcomes are told apart. A misplaced token rejects the whole text. Text that ends inside a
// rule drops that rule and keeps the finished ones, so "a : B ; c : D" gives "a : B ;". A
// character that fits no token does the same but is logged. In "a : B [ C ] [ D ] ] ;" the second
// "[" opens below C, the item made last, so D lands under C and two closing brackets are needed to
// get back to the rule.
const ParseCase kParseCases[] = {
    {"", "", "", "", nullptr},
    {" \n\r\t ", "", "", "", nullptr},
    {"a : ;", "a : ;", "a", "", nullptr},
    {"a:B[C D];", "a : B [ C D ] ;", "a", "", nullptr},
    {"a : B [ C D ] ;", "a : B [ C D ] ;", "a", "", nullptr},
    {"a : B [ C ] ] ;", std::nullopt, "", "", nullptr},
    {"a : B [ C ;", std::nullopt, "", "", nullptr},
    {"a B ;", std::nullopt, "", "", nullptr},
    {"[ a : B ;", std::nullopt, "", "", nullptr},
    {"; a : B ;", std::nullopt, "", "", nullptr},
    {"a : B : ;", std::nullopt, "", "", nullptr},
    {"a : B ) ;", std::nullopt, "", "", nullptr},
    {"a : ] ;", std::nullopt, "", "", nullptr},
    {"a : [ B ] ;", std::nullopt, "", "", nullptr},
    {"a : ( B ;", std::nullopt, "", "", nullptr},
    {"a : ( B [ C ] ) ;", std::nullopt, "", "", nullptr},
    {"a : ( B C ) [ D ] ;", "a : ( B C ) [ D ] ;", "a", "", nullptr},
    {"a : ( B c ) ;", std::nullopt, "", "", nullptr},
    {"a : ( ) ;", "a : ( ) ;", "a", "", nullptr},
    {"a : ( B B ) ;", "a : ( B B ) ;", "a", "", nullptr},
    {"a : b [ C ] d ;", "a : =b [ C ] =d ;", "a", "", nullptr},
    {"a : B [ C ] [ D ] ] ;", "a : B [ C [ D ] ] ;", "a", "", nullptr},
    {"a : B [ C [ D ] E ] F ;", "a : B [ C [ D ] E ] F ;", "a", "", nullptr},
    // "[" takes the item made last, also in a rule already finished; the
    // bracket then closes into that rule, so this rule cannot end.
    {"a : B ; b : [ C ] ;", std::nullopt, "", "", nullptr},
    {"a : B ; b : [ C ] ] ;", std::nullopt, "", "", nullptr},
    {"a : B ; c : D", "a : B ;", "a", "", nullptr},
    {"a : B ; 1", "a : B ;", "a", "", "Specification error on character 1"},
    {"a : B ; b : C\f;", "a : B ;", "a", "", "Specification error on character \f"},
    {"a : B ; b : _C ;", "a : B ;", "a", "", "Specification error on character _"},
    {"a : B", "", "", "", nullptr},
    {"a : B [", "", "", "", nullptr},
    {"tagArray : ;", std::nullopt, "", "", nullptr},
    {"a : B2_x ;", "a : B2_ =x ;", "a", "", nullptr},
    {"a2_b : ;", "a2_b : ;", "a2_b", "", nullptr},
    {"a : " + kLongName + " ;", "a : =" + kLongName + " ;", "a", "", nullptr},
    {"a : B ; c : " + kLongName + "b ;", "a : B ;", "a", "", "Specification error on character b"},
    {"indi_record : INDI [ NAME ] ;", "indi_record : INDI [ NAME ] ;", "indi_record", "INDI", nullptr},
    {"record : ;", "record : ;", "record", "", nullptr},
    {"records : SOUR ; recordx : FAM ; x_record_y : HEAD ; Record : NOTE ;", std::nullopt, "", "", nullptr},
    {"records : SOUR ; recordx : FAM ; x_record_y : HEAD ; rec : NOTE ;",
     "records : SOUR ; recordx : FAM ; x_record_y : HEAD ; rec : NOTE ;", "rec records recordx x_record_y",
     "FAM HEAD SOUR", nullptr},
    {"a : B ; a : C ;", "a : B ; a : C ;", "a", "", nullptr},
};

}  // namespace

TEST(ZQGedcomSpecification, ParsesRuleFiles) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.file);
    ZQLogCapture log;
    ZQGedcomSpecification parser(u16(c.file));
    ZQNodeRef root = parser.parseSpecification();
    ASSERT_EQ(root != nullptr, c.rules.has_value());
    auto validator = ZQGedcomSpecification::initFromSpecification(u16(c.file));
    ASSERT_EQ(validator != nullptr, c.rules.has_value());
    // Both parses ran under the same capture, so an error line is expected twice.
    if (c.log)
      EXPECT_EQ(log.lines(), std::vector<std::string>(2, c.log));
    else
      EXPECT_TRUE(log.lines().empty());
    // A rejected text has neither a tree nor a validator, and the lines below dereference both.
    if (!root) continue;
    EXPECT_EQ(u8(root->name()), "rules");
    EXPECT_EQ(root->value(), std::nullopt);
    EXPECT_EQ(root->attributes(), nullptr);
    EXPECT_EQ(rulesText(*root), *c.rules);
    EXPECT_EQ(rulesText(*validator->rules()), *c.rules);
    EXPECT_EQ(mapKeys(validator->ruleMap()), c.ruleMap);
    EXPECT_EQ(mapKeys(validator->recordMap()), c.recordMap);
  }
}

TEST(ZQGedcomSpecification, MapsPointIntoTheTree) {
  auto validator = ZQGedcomSpecification::initFromSpecification(
      u"a : B ; a : C ; indi_record : INDI [ NAME ] ; people_record : INDI [ SEX ] ;");
  ASSERT_NE(validator, nullptr);
  const ZQNodeList& rules = *validator->rules()->children();
  ASSERT_EQ(rules.size(), 4u);
  // Both rules named "a" stay in the tree, at indexes 0 and 1; the name leads to the later one.
  // Comparing addresses proves that the map refers to the tree's own node, not to an equal copy.
  EXPECT_EQ(validator->ruleMap().at(u"a"), rules[1].get());
  EXPECT_EQ(validator->ruleMap().at(u"indi_record"), rules[2].get());
  // The later record rule for the same tag wins.
  EXPECT_EQ(validator->recordMap().at(u"INDI"), (*rules[3]->children())[0].get());
}

TEST(ZQGedcomSpecification, Tokens) {
  ZQGedcomSpecification tokens(u" tagArray\n:;()[]\tX_1 ");
  struct Token {
    int32_t code;
    const char* text;
  };
  // Identifiers come back as 'a' or 'A' by the case of their first letter, and a change of case
  // ends them: "tagArray" splits into "tag", "A" and "rray". Digits and underscores continue an
  // identifier, as in "X_1". The second -1 shows that asking again at the end is harmless.
  const Token expected[] = {{'a', "tag"}, {'A', "A"}, {'a', "rray"}, {':', nullptr}, {';', nullptr},
                            {'(', nullptr}, {')', nullptr}, {'[', nullptr}, {']', nullptr},
                            {'A', "X_1"}, {-1, nullptr}, {-1, nullptr}};
  for (const Token& t : expected) {
    SCOPED_TRACE(t.text ? t.text : std::string(1, static_cast<char>(t.code)));
    // Filled beforehand so that a token without text has to clear it; a value left over from the
    // previous token would otherwise go unnoticed.
    ZQOptText text = ZQText(u"stale");
    EXPECT_EQ(tokens.getToken(text), t.code);
    EXPECT_EQ(text, t.text ? ZQOptText(u16(t.text)) : std::nullopt);
  }
  // At the end the cursor stays put; a step back rereads the last character.
  EXPECT_EQ(tokens.getChar(), -1);
  tokens.ungetChar();
  EXPECT_EQ(tokens.getChar(), ' ');
  EXPECT_EQ(tokens.getChar(), -1);
}

TEST(ZQGedcomSpecification, RulesThatLeadBackToThemselvesAreRejected) {
  struct Case {
    const char* file;
    const char* log;  // nullptr: accepted
  };
  // The message names a rule on the loop itself, not one that merely leads into it: in the third
  // case a leads to b, b to c and c back to b, so b is reported. The second case shows that a tag
  // standing beside a reference, as in "B b", doesn't break the loop.
  const Case cases[] = {
      {"indi_record : INDI [ a ] ; a : a ;", "Specification error: rule a refers back to itself"},
      {"a : B b ; b : c ; c : a ;", "Specification error: rule a refers back to itself"},
      {"x : B ; a : b ; b : C c ; c : b ;", "Specification error: rule b refers back to itself"},
      // Passing a tag or a tag set moves to the lines below: allowed.
      {"a : B [ a ] ;", nullptr},
      {"a : ( B ) [ b ] ; b : a ;", nullptr},
      // Items bracketed below a rule reference are never matched.
      {"a : b [ a ] ; b : C ;", nullptr},
      // References go to the last rule of a name.
      {"a : a ; a : B ;", nullptr},
      {"a : missing ;", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ZQLogCapture log;
    auto validator = ZQGedcomSpecification::initFromSpecification(u16(c.file));
    EXPECT_EQ(validator == nullptr, c.log != nullptr);
    if (c.log)
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.log});
    else
      EXPECT_TRUE(log.lines().empty());
  }
}

TEST(ZQGedcomSpecification, LoadsOnlyReadableAsciiFiles) {
  const TempDir folder("fernlow-spec-test");
  const std::filesystem::path& dir = folder.path();
  // Returns the path as an optional text, the form that initFromFile takes.
  auto write = [&folder](const char* name, const std::string& bytes) {
    return ZQOptText(u16(folder.write(name, bytes)));
  };
  auto good = ZQGedcomSpecification::initFromFile(write("good.spec", "indi_record : INDI [ NAME ] ;\n"));
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->recordMap().size(), 1u);
  // The bad byte follows a finished rule. In the table above a stray character there merely ends
  // the text and keeps the rule, but a file with a non-ASCII byte must be refused whole.
  EXPECT_EQ(ZQGedcomSpecification::initFromFile(write("latin.spec", "a : B ; \xe9")), nullptr);
  EXPECT_EQ(ZQGedcomSpecification::initFromFile(write("bad.spec", "a : B [ ;")), nullptr);
  EXPECT_EQ(ZQGedcomSpecification::initFromFile(u16((dir / "missing.spec").string())), nullptr);
  // A directory exists but can't be read as a file, so it has to give null just as the missing
  // path does.
  EXPECT_EQ(ZQGedcomSpecification::initFromFile(u16(dir.string())), nullptr);
  // No path at all is valid input: a resource lookup that finds nothing yields exactly this, and
  // callers pass its result straight on.
  EXPECT_EQ(ZQGedcomSpecification::initFromFile(std::nullopt), nullptr);
}
