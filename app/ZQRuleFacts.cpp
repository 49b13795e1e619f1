/*
 * Turns the tab-separated facts text into a map from rule item address to Facts, which validation
 * then queries by address. Reading a file goes through initFromText once its bytes are in memory,
 * and each line adds to the entry of its address, so several lines may build up one item. A bad
 * line costs only itself, never the whole load.
 */
#include "ZQRuleFacts.h"

#include <charconv>

#include "platform/ZQFileReader.h"

namespace {

// Empty pieces are kept, so "a||b" gives three parts and an empty text gives one empty part. The
// parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

ZQText ascii(std::string_view text) { return ZQText(text.begin(), text.end()); }

// "0:1" gives least 0 and most 1; "1:M" gives least 1 and most -1, the mark for no limit.
bool parseCount(std::string_view text, int32_t& least, int32_t& most) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view low = text.substr(0, colon);
  const std::string_view high = text.substr(colon + 1);
  if (std::from_chars(low.data(), low.data() + low.size(), least).ec != std::errc()) return false;
  if (high == "M") {
    most = -1;
    return true;
  }
  return std::from_chars(high.data(), high.data() + high.size(), most).ec == std::errc();
}

}  // namespace

std::unique_ptr<ZQRuleFacts> ZQRuleFacts::initFromFile(const ZQOptText& path) {
  if (!path) return nullptr;
  std::optional<std::string> bytes = ZQFileReader::readAll(toUtf8(*path));
  if (!bytes) return nullptr;
  return initFromText(*bytes);
}

std::unique_ptr<ZQRuleFacts> ZQRuleFacts::initFromText(std::string_view text) {
  auto facts = std::make_unique<ZQRuleFacts>();
  for (std::string_view line : split(text, '\n')) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = split(line, '\t');
    if (fields.size() != 4) continue;
    Facts& item = facts->facts_[ascii(fields[0])];
    if (fields[2] == "count") {
      Count count{ascii(fields[1])};
      // A count enters the list only when both bounds parsed.
      if (parseCount(fields[3], count.least, count.most)) item.counts.push_back(std::move(count));
    } else if (fields[2] == "values") {
      for (std::string_view value : split(fields[3], '|')) item.values.push_back(ascii(value));
    } else if (fields[2] == "date") {
      item.date = true;
    } else if (fields[2] == "pointer") {
      item.pointer = ascii(fields[3]);
    }
  }
  return facts;
}

const ZQRuleFacts::Facts* ZQRuleFacts::factsAt(const ZQText& address) const {
  auto found = facts_.find(address);
  // The pointer leads into the map and lasts no longer than this object.
  return found == facts_.end() ? nullptr : &found->second;
}
