/*
 * Builds small node trees by hand and checks how nodes find, render, copy and release their
 * children. A parent shares ownership of its children, while a child reports its parent as a plain
 * pointer that must read null once the parent is gone. Missing and empty are told apart, both for
 * values and for child lists. The allocation counters are static and outlive each test, so the
 * tests compare differences, not totals.
 */
#include "ZQNode.h"

#include "ZQGedcomNode.h"
#include "TestSupport.h"

namespace {

// Leaving out the value makes it absent, which is not the same as passing an empty text: the empty
// one still gets its separating space in description().
ZQNodeRef node(const char16_t* name, ZQOptText value = std::nullopt) {
  return std::make_shared<ZQNode>(name, std::move(value));
}

// 0 @I1@ INDI / 1 NAME John /Smith/ / 2 GIVN John / 1 SEX M
ZQNodeRef smithRecord() {
  // The level is passed by hand and addChild is not given one, so the numbers here must agree with
  // the nesting built below.
  auto root = std::make_shared<ZQGedcomNode>(0, u"@I1@", u"INDI", std::nullopt);
  auto name = std::make_shared<ZQGedcomNode>(1, u"NAME", u"John /Smith/");
  name->addChild(std::make_shared<ZQGedcomNode>(2, u"GIVN", u"John"));
  root->addChild(name);
  root->addChild(std::make_shared<ZQGedcomNode>(1, u"SEX", u"M"));
  return root;
}

}  // namespace

TEST(ZQNode, LeafHasNoLists) {
  auto leaf = node(u"X");
  EXPECT_EQ(leaf->treeSize(), 1);
  EXPECT_EQ(leaf->numChildren(), 0);
  // A node that never had a child reports null, not an empty list, so callers must test the
  // pointer before they walk it.
  EXPECT_EQ(leaf->children(), nullptr);
  EXPECT_EQ(leaf->childrenCopy(), nullptr);
  EXPECT_EQ(leaf->attributes(), nullptr);
  EXPECT_EQ(leaf->attributeForKey(u"k"), nullptr);
}

TEST(ZQNode, AddText) {
  auto n = node(u"NOTE", u"V");
  n->addText(u"T");
  EXPECT_EQ(n->value(), ZQOptText(u"V T"));
  // Neither an empty nor an absent text may change the value, not even by a trailing separator
  // space.
  n->addText(ZQText());
  n->addText(std::nullopt);
  EXPECT_EQ(n->value(), ZQOptText(u"V T"));
  auto empty = node(u"NOTE");
  // With no value to join to, the text becomes the value without a leading space.
  empty->addText(u"T");
  EXPECT_EQ(empty->value(), ZQOptText(u"T"));
}

TEST(ZQNode, Lookups) {
  auto head = node(u"HEAD");
  auto first = node(u"CHAR", u"ANSEL");
  head->addChild(first);
  head->addChild(node(u"CHAR", u"UTF-8"));
  EXPECT_EQ(first->parent(), head.get());
  // Two children are named CHAR; the one added first is found.
  EXPECT_EQ(head->childWithName(u"CHAR"), first.get());
  // An empty path takes no step and so ends at the node it started from.
  EXPECT_EQ(head->nodeWithPath({}), head.get());
  EXPECT_EQ(head->nodeWithPath({u"CHAR"}), first.get());
  // A path that breaks off at its second step gives null, not the CHAR node reached so far.
  EXPECT_EQ(head->nodeWithPath({u"CHAR", u"VERS"}), nullptr);
  EXPECT_EQ(head->childWithName(u"char"), nullptr);

  // Path steps compare canonically; exact lookups compare code units.
  auto accented = node(u"\u00e9t");
  // The name is stored as the single unit U+00E9 and sought as e plus the combining accent U+0301:
  // canonically equal, but different code units.
  head->addChild(accented);
  EXPECT_EQ(head->nodeWithPath({u"e\u0301t"}), accented.get());
  EXPECT_EQ(head->childWithName(u"e\u0301t"), nullptr);
}

TEST(ZQNode, NodeWithNameInArray) {
  ZQNodeList list{node(u"A"), node(u"B"), node(u"B")};
  ZQNodeRef found = ZQNode::nodeWithName(ZQText(u"B"), &list, false);
  EXPECT_EQ(found, list[1]);
  EXPECT_EQ(list.size(), 3u);
  // Passing true also takes the found node out of the caller's list, which shrinks from three to
  // two; the returned reference keeps the node alive.
  found = ZQNode::nodeWithName(ZQText(u"B"), &list, true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name(), u"B");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(ZQNode::nodeWithName(std::nullopt, &list), nullptr);
  EXPECT_EQ(ZQNode::nodeWithName(ZQText(u"A"), nullptr), nullptr);
}

TEST(ZQNode, RemoveChildrenByIdentity) {
  auto parent = node(u"P");
  auto a = node(u"A"), b = node(u"A");
  parent->addChild(a);
  parent->addChild(b);
  // Both children are named A, so a removal that went by name could not leave exactly the first
  // one.
  ZQNodeList remove{b};
  parent->removeChildren(&remove);
  ASSERT_EQ(parent->numChildren(), 1);
  EXPECT_EQ((*parent->children())[0], a);
}

TEST(ZQNode, IndentedRendering) {
  ZQNodeRef record = smithRecord();
  EXPECT_EQ(u8(record->fullDescription()),
            "0 @I1@ INDI\n"
            "  1 NAME John /Smith/\n"
            "    2 GIVN John\n"
            "  1 SEX M\n");
  // Without an indent the level numbers still show the nesting, and each node keeps its own line.
  EXPECT_EQ(u8(record->fullDescription(std::nullopt)),
            "0 @I1@ INDI\n"
            "1 NAME John /Smith/\n"
            "2 GIVN John\n"
            "1 SEX M\n");
  EXPECT_EQ(u8(node(u"X", ZQText())->description()), "X ");
}

TEST(ZQNode, XmlRendering) {
  // An element with children closes on a line of its own, a leaf on the line that opened it. The
  // record's key and the levels do not appear.
  EXPECT_EQ(u8(smithRecord()->fullXMLDescription()),
            "<INDI>\n"
            "  <NAME>John /Smith/\n"
            "    <GIVN>John</GIVN>\n"
            "  </NAME>\n"
            "  <SEX>M</SEX>\n"
            "</INDI>\n");
  EXPECT_EQ(u8(node(u"X")->fullXMLDescription()), "<X/>\n");
  EXPECT_EQ(u8(node(u"X", u"v")->fullXMLDescription()), "<X>v</X>\n");
  EXPECT_EQ(u8(node(u"X", u"a<b & \"c\">")->fullXMLDescription()), "<X>a&lt;b &amp; &quot;c&quot;&gt;</X>\n");
  auto marked = node(u"X");
  // The value comes first and the attribute's name second.
  marked->setAttribute(ZQText(u"bad"), u"validcode");
  EXPECT_EQ(u8(marked->fullXMLDescription(std::nullopt)), "<X validcode=\"bad\"/>\n");
}

TEST(ZQNode, CopyIsDeepDetachedAndCounted) {
  auto root = node(u"R", u"r");
  root->setAttribute(int32_t{7}, u"n");
  auto child = node(u"C", u"c");
  root->addChild(child);
  auto parent = node(u"P");
  parent->addChild(root);

  const int64_t before = ZQNode::numAllocated();
  ZQNodeRef copy = root->copy();
  // Two nodes are made, R and C. The parent P is not copied, which is why the copy has no parent.
  EXPECT_EQ(ZQNode::numAllocated() - before, 2);
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(u8(copy->fullDescription()), u8(root->fullDescription()));
  ASSERT_NE(copy->attributeForKey(u"n"), nullptr);
  EXPECT_EQ(std::get<int32_t>(*copy->attributeForKey(u"n")), 7);
  const ZQNodeRef& childCopy = (*copy->children())[0];
  EXPECT_NE(childCopy, child);
  EXPECT_EQ(childCopy->parent(), copy.get());
  ASSERT_NE(childCopy->children(), nullptr);  // a copied leaf has an empty list
  EXPECT_EQ(childCopy->numChildren(), 0);

  // Changing the copy's child value and attribute must leave the source as it was, so neither may
  // be shared between the trees.
  childCopy->setValue(u"changed");
  copy->setAttribute(ZQText(u"x"), u"n");
  EXPECT_EQ(child->value(), ZQOptText(u"c"));
  EXPECT_EQ(std::get<int32_t>(*root->attributeForKey(u"n")), 7);
}

TEST(ZQNode, CountersFollowLifetimes) {
  const int64_t allocated = ZQNode::numAllocated();
  const int64_t deallocated = ZQNode::numDeallocated();
  { auto n = node(u"X"); }
  EXPECT_EQ(ZQNode::numAllocated() - allocated, 1);
  EXPECT_EQ(ZQNode::numDeallocated() - deallocated, 1);
}

TEST(ZQNode, SharedChildOutlivesItsParent) {
  ZQNodeRef kept;
  {
    auto parent = node(u"P");
    kept = node(u"C");
    parent->addChild(kept);
    kept->addChild(node(u"G"));
  }
  // The parent's end must clear this pointer, or it would dangle in a child that someone else
  // still holds. The child keeps its own subtree, hence a size of 2.
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->treeSize(), 2);
}

// A file can nest one level deeper on every line, so a million-line file can
// be a million levels deep: no walk may recurse.
TEST(ZQNode, MillionLevelChainNeedsNoDeepStack) {
  constexpr int kDepth = 1'000'000;
  const int64_t deallocated = ZQNode::numDeallocated();
  {
    auto root = std::make_shared<ZQGedcomNode>(0, u"@I1@", u"INDI", std::nullopt);
    ZQNode* tip = root.get();
    for (int level = 1; level < kDepth; ++level) {
      auto next = std::make_shared<ZQGedcomNode>(level, u"NOTE", std::nullopt);
      // Taken before the move, which leaves next empty; the tree then owns the node and keeps this
      // pointer valid.
      ZQNode* raw = next.get();
      tip->addChild(std::move(next));
      tip = raw;
    }
    EXPECT_EQ(root->treeSize(), kDepth);
    // Without an indent, since indented output of such a chain is quadratic.
    const ZQText text = root->fullDescription(std::nullopt);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), kDepth);
    const ZQText xml = root->fullXMLDescription(std::nullopt);
    // Each node but the last writes an opening and a closing line, and the childless last one a
    // single line: three levels would give 2 + 2 + 1 = 5.
    EXPECT_EQ(std::count(xml.begin(), xml.end(), u'\n'), 2 * kDepth - 1);
    ZQNodeRef copy = root->copy();
    EXPECT_EQ(copy->treeSize(), kDepth);
  }
  // The original and its copy both die at the end of the block, so the destruction of such a chain
  // is tested here as well.
  EXPECT_EQ(ZQNode::numDeallocated() - deallocated, 2 * kDepth);
}
