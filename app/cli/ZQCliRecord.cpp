// fernlow-cli record FILE KEY [--xml]: one record as GEDCOM text or XML,
// written line by line as the record is walked.
//
// The XML is well-formed whatever the tags: a character that an XML name
// cannot hold at its place (anything but ASCII letters, digits, '_', '-'
// and '.', and letters, digits and marks beyond ASCII) is written as _xHHHH_ (its code point in
// hexadecimal, at least four digits), and so is an underscore that would
// otherwise start such a sequence. Values keep their entities; U+FFFE and
// U+FFFF, which XML cannot hold, become U+FFFD. Lines of XML are indented
// two spaces a level, at most 100 levels.

#include <cstdio>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"
#include "ZQCliDocument.h"
#include "ZQCliOutput.h"

namespace {

bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Letters and digits of XML 1.0's NameStartChar and NameChar, the names
// that both its older and its current edition allow; no ':' (a colon
// would make a namespace prefix that no document declares).
bool isNameStart(char32_t c) {
  if (c < 0x80) return isAsciiLetter(c) || c == U'_';
  const bool inRanges = (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
                        (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x2070 && c <= 0x218F) ||
                        (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
                        (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
  return inRanges && u_isalpha(static_cast<UChar32>(c));
}

bool isNameChar(char32_t c) {
  if (c < 0x80) return isAsciiLetter(c) || c == U'_' || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.';
  if (isNameStart(c)) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  const bool markOrDigit = type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_DECIMAL_DIGIT_NUMBER;
  return markOrDigit && ((c >= 0x300 && c <= 0x36F) || (c >= 0x370 && c <= 0x1FFF) || (c >= 0x3001 && c <= 0xD7FF));
}

// "_x" and four hex digits and "_" at `i`: text that decoding the name
// would read as an escape.
bool looksLikeEscape(ZQTextView tag, size_t i) {
  if (i + 7 > tag.size() || tag[i] != u'_' || tag[i + 1] != u'x' || tag[i + 6] != u'_') return false;
  for (size_t k = i + 2; k < i + 6; ++k)
    if (!isHexDigit(tag[k])) return false;
  return true;
}

// The tag as an XML element name; a tag that is one already stays as it is.
ZQText xmlName(ZQTextView tag) {
  ZQText name;
  name.reserve(tag.size());
  for (size_t i = 0; i < tag.size();) {
    char32_t c = tag[i];
    size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < tag.size() && tag[i + 1] >= 0xDC00 && tag[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (tag[i + 1] - 0xDC00);
      units = 2;
    }
    const bool fits = i == 0 ? isNameStart(c) : isNameChar(c);
    if (fits && !looksLikeEscape(tag, i)) {
      name.append(tag.substr(i, units));
    } else {
      name += fromUtf8(fmt::format("_x{:04X}_", static_cast<uint32_t>(c)));
    }
    i += units;
  }
  if (name.empty()) name.push_back(u'_');
  return name;
}

// A value as XML text: the entities, and U+FFFD for U+FFFE and U+FFFF,
// which XML cannot hold in any form (a UTF-8 file may spell them).
ZQText xmlText(ZQTextView value) {
  ZQText text = stringEncodingEntities(value);
  for (char16_t& unit : text)
    if (unit == 0xFFFE || unit == 0xFFFF) unit = 0xFFFD;
  return text;
}

void writeText(ZQCliOutput& out, const ZQNode& root) {
  std::vector<const ZQNode*> pending{&root};
  while (!pending.empty()) {
    const ZQNode* node = pending.back();
    pending.pop_back();
    out.text(node->description());
    out.plain('\n');
    if (!node->children()) continue;
    for (auto child = node->children()->rbegin(); child != node->children()->rend(); ++child)
      pending.push_back(child->get());
  }
}

// As ZQNode::fullXMLDescription lays it out. A loaded record's lines carry
// no attributes, so none are written.
void writeXml(ZQCliOutput& out, const ZQNode& root) {
  struct Item {
    const ZQNode* node;
    size_t depth;
    bool closing;
  };
  auto closeTag = [&out](const ZQText& name) {
    out.plain("</");
    out.text(name);
    out.plain(">\n");
  };
  std::vector<Item> pending{{&root, 0, false}};
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    const ZQNode& node = *item.node;
    const ZQText name = xmlName(node.name());
    out.indent(item.depth);
    if (item.closing) {
      closeTag(name);
      continue;
    }
    out.plain('<');
    out.text(name);
    const bool hasChildren = node.children() && !node.children()->empty();
    if (const ZQOptTextView value = node.value(); value && !value->empty()) {
      out.plain('>');
      out.text(xmlText(*value));
    } else if (!hasChildren) {
      out.plain("/>\n");
      continue;
    } else {
      out.plain('>');
    }
    if (!hasChildren) {
      closeTag(name);
      continue;
    }
    out.plain('\n');
    pending.push_back({item.node, item.depth, true});
    for (auto child = node.children()->rbegin(); child != node.children()->rend(); ++child)
      pending.push_back({child->get(), item.depth + 1, false});
  }
}

}  // namespace

int cliRecord(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--xml"}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  const ZQText wanted = cliRecordKey(key);
  const ZQGedcomRecord* found = document->recordSet()->fullIndex().find(wanted);
  if (!found) {
    cliFail(fmt::format("no record with key {} in {}", cliShow(key), cliShow(path)));
    return kCliFailed;
  }
  ZQCliActivity::set(fmt::format("write the record {}", cliShow(key)));
  ZQCliOutput out(stdout);
  if (parsed.has("--xml"))
    writeXml(out, *found->root());
  else
    writeText(out, *found->root());
  out.finish();
  return kCliOk;
}
