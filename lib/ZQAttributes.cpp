/*
 * Renders an attribute value as text through one visitor overload per kind; a kind that no
 * overload accepts does not compile.
 */
#include "ZQAttributes.h"

#include "ZQNode.h"

ZQText attributeText(const ZQAttributeValue& value) {
  struct Visitor {
    ZQText operator()(const ZQNothing&) const { return u"<null>"; }
    ZQText operator()(const ZQText& text) const { return text; }
    ZQText operator()(int32_t number) const { return fromUtf8(std::to_string(number)); }
    ZQText operator()(const ZQNodeRef& node) const { return node ? node->description() : u"(null)"; }
    // The texts "a" and "b" give "(a, b)", and an empty list gives "()".
    ZQText operator()(const std::vector<ZQText>& list) const {
      ZQText out = u"(";
      for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += u", ";
        out += list[i];
      }
      return out + u")";
    }
  };
  return std::visit(Visitor{}, value);
}
