#pragma once
// One GEDCOM line as a tree node: level, optional key (with its at-signs),
// tag (the node's name), optional value and the line's number in its text.

#include <cstdint>
#include <memory>

#include "ZQNode.h"

class ZQGedcomNode;
using ZQGedcomNodeRef = std::shared_ptr<ZQGedcomNode>;

class ZQGedcomNode : public ZQNode {
 public:
  // A negative level is stored as 0; the parser alone keeps negative levels.
  ZQGedcomNode(int32_t level, ZQOptText key, ZQText tag, ZQOptText value, int32_t line = 0);
  ZQGedcomNode(int32_t level, ZQText tag, ZQOptText value, int32_t line = 0);
  // A loaded line whose texts outlive it (a load's arena keeps them): nothing is copied.
  ZQGedcomNode(const ZQText* tag, int32_t level, ZQOptTextView key, ZQOptTextView value, int32_t line);
  ~ZQGedcomNode() override;

  // The parts of one line, as views into it; the level as read, negative included.
  struct Parts {
    int32_t level;
    ZQOptTextView key;
    ZQTextView tag;
    ZQOptTextView value;
  };
  // Cuts one line (already cut at its line end) into its parts. Gives none
  // for a bad line (error = ZQGedcomErrorLineSyntax) and for a blank one
  // (error empty).
  static std::optional<Parts> parse(ZQTextView line, ZQOptText& error);
  // The same into `parts`, which is left unspecified when it gives false.
  // A load parses a million lines: parts filled in place spare each line
  // the copy into an optional, which read the pieces just written as whole
  // words and stalled on store forwarding.
  static bool parse(ZQTextView line, Parts& parts, ZQOptText& error);

  // Parses one line as parse() does, into a node.
  static ZQGedcomNodeRef initFromString(const std::optional<ZQTextView>& line, ZQOptText& error);

  int32_t level() const { return level_; }
  void setLevel(int32_t level) { level_ = level; }
  int32_t lineNumber() const { return lineNumber_; }
  void setLineNumber(int32_t line) { lineNumber_ = line; }
  ZQOptTextView key() const { return keyData_ ? ZQOptTextView(ZQTextView(keyData_, keySize_)) : std::nullopt; }
  void setKey(ZQOptText key);
  const ZQText& tag() const { return name(); }

  // The GEDCOM line form: "level [key ]tag[ value]".
  ZQText description() const override;
  std::shared_ptr<ZQGedcomNode> copyGedcom() const {
    return std::static_pointer_cast<ZQGedcomNode>(copy());
  }

 protected:
  ZQNodeRef shallowCopy() const override;

 private:
  int32_t level_ = 0;
  int32_t lineNumber_ = 0;
  // Only level-0 lines have keys; the others spare the room of a text. A
  // loaded line's key lies in its arena; a key set by hand is the line's
  // own (keyOwned_), deleted with it.
  uint32_t keySize_ : 31 = 0;
  uint32_t keyOwned_ : 1 = 0;
  const char16_t* keyData_ = nullptr;  // null: no key
};

// True for text of at least 3 characters that starts and ends with "@".
// Inline: every loaded line asks it of its tag and its value.
inline bool isCrossReference(ZQTextView text) {
  return text.size() >= 3 && text.front() == u'@' && text.back() == u'@';
}
inline bool isCrossReference(ZQOptTextView text) { return text && isCrossReference(*text); }
// The text without its at-signs when it is a cross-reference, else unchanged.
ZQOptText stripAts(const ZQOptText& text);
// True for a tag of at least 2 characters; nothing else is required of a tag.
bool isValidTag(const ZQOptText& tag);
