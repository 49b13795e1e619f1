#pragma once
// The values that nodes and records carry in their attribute maps: a closed
// set of kinds. ZQNothing is the explicit null marker, distinct from a key
// that is not in the map at all.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/ZQText.h"

class ZQNode;

struct ZQNothing {
  bool operator==(const ZQNothing&) const = default;
};

using ZQAttributeValue =
    std::variant<ZQNothing, ZQText, int32_t, std::shared_ptr<ZQNode>, std::vector<ZQText>>;
using ZQAttributeMap = std::unordered_map<ZQText, ZQAttributeValue>;

// The value as text, as the XML rendering writes it.
ZQText attributeText(const ZQAttributeValue& value);
