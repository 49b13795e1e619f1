#pragma once
// Record trees from GEDCOM text and the validation codes of their lines, for
// the rule-file tests.

#include <string>
#include <vector>

#include "ZQGedcomNode.h"
#include "TestSupport.h"
#include "platform/ZQUnicode.h"

// One tree per level-0 line; each line goes below the nearest line before it
// with a smaller level. Lines that do not parse are left out.
inline std::vector<ZQGedcomNodeRef> recordsFromText(ZQTextView text) {
  std::vector<ZQGedcomNodeRef> records;
  std::vector<ZQGedcomNode*> open;
  for (ZQTextView line : ZQUnicode::splitLines(text)) {
    ZQOptText error;
    ZQGedcomNodeRef node = ZQGedcomNode::initFromString(line, error);
    if (!node) continue;
    while (!open.empty() && open.back()->level() >= node->level()) open.pop_back();
    if (open.empty()) {
      if (node->level() != 0) continue;
      records.push_back(node);
    } else {
      open.back()->addChild(node);
    }
    open.push_back(node.get());
  }
  return records;
}

inline std::string validCode(const ZQNode& node) {
  const ZQAttributeValue* code = node.attributeForKey(u"validcode");
  if (!code) return "-";
  const ZQText* text = std::get_if<ZQText>(code);
  return text ? u8(*text) : "?";
}

// "code TAB indent line" for every line of the record, in pre-order.
inline std::vector<std::string> codeListing(const ZQNode& root) {
  std::vector<std::string> lines;
  std::vector<std::pair<const ZQNode*, size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    lines.push_back(validCode(*node) + "\t" + std::string(2 * depth, ' ') + u8(node->description()));
    if (!node->children()) continue;
    for (auto child = node->children()->rbegin(); child != node->children()->rend(); ++child)
      pending.push_back({child->get(), depth + 1});
  }
  return lines;
}
