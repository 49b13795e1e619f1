// The derived values of a person that the person table shows and sorts by:
// years and places of birth and death, the display name, the name order and
// the birth-year order. Everything is computed afresh from the record's lines.

#include <fmt/format.h>


#include "ZQDate.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomName.h"
#include "ZQIndiTableValues.h"
#include "platform/ZQCollation.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQUnicode.h"

namespace {

using Line = ZQGedcomRecord::Line;

// The first level-1 line of each event the table's years and places read,
// found in one pass over the person's lines, as firstChild finds each.
struct Events {
  const Line* birt = nullptr;
  const Line* bapt = nullptr;
  const Line* chr = nullptr;
  const Line* bapm = nullptr;
  const Line* deat = nullptr;
  const Line* buri = nullptr;
};

Events eventsOf(const ZQGedcomIndiRecord& person) {
  Events events;
  const std::span<const Line> all = person.lines();
  if (all.empty()) return events;
  const int32_t level = all.front().level;
  const auto note = [](const Line*& first, const Line* line) {
    if (!first) first = line;
  };
  // Views of known length: most tags are told apart by their length alone.
  constexpr ZQTextView kBirt = u"BIRT", kBapt = u"BAPT", kChr = u"CHR", kBapm = u"BAPM", kDeat = u"DEAT",
                       kBuri = u"BURI";
  for (const Line* line = all.data() + 1; line != all.data() + all.size() && line->level > level; ++line) {
    if (line->level != level + 1) continue;
    const ZQTextView tag = person.tagOf(*line);
    if (tag.size() == 3) {
      if (tag == kChr) note(events.chr, line);
      continue;
    }
    if (tag.size() != 4) continue;
    if (tag == kBirt) note(events.birt, line);
    else if (tag == kBapt) note(events.bapt, line);
    else if (tag == kBapm) note(events.bapm, line);
    else if (tag == kDeat) note(events.deat, line);
    else if (tag == kBuri) note(events.buri, line);
  }
  return events;
}

// The year of the first event, in the order given, whose first line has a
// DATE with a year.
ZQOptText firstYear(const ZQGedcomIndiRecord& person, std::initializer_list<const Line*> events) {
  for (const Line* event : events) {
    const Line* date = event ? person.firstChild(u"DATE", event) : nullptr;
    if (!date) continue;
    std::optional<ZQDate> parsed = ZQDate::initFromString(person.valueOf(*date));
    if (parsed && parsed->yearString()) return parsed->yearString();
  }
  return std::nullopt;
}

// The events a birth or a death year is read from, in the order they are tried.
ZQOptText birthYearOf(const ZQGedcomIndiRecord& person, const Events& events) {
  return firstYear(person, {events.birt, events.bapt, events.chr, events.bapm});
}

ZQOptText deathYearOf(const ZQGedcomIndiRecord& person, const Events& events) {
  return firstYear(person, {events.deat, events.buri});
}

bool isCountryName(ZQTextView part) { return part == u"Canada" || part == u"United States"; }

ZQTextView trimmed(ZQTextView text) {
  while (!text.empty() && ZQUnicode::isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && ZQUnicode::isWhite(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<ZQTextView> splitAt(ZQTextView text, ZQTextView separator) {
  std::vector<ZQTextView> parts;
  size_t start = 0;
  for (size_t found; (found = text.find(separator, start)) != ZQTextView::npos; start = found + separator.size())
    parts.push_back(text.substr(start, found - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The region a place lies in: its last part, or the part before a trailing
// country whose regions are better known than the country itself. A view
// into the PLAC line under the event line.
ZQOptTextView shortPlace(const ZQGedcomIndiRecord& person, const Line* event) {
  const Line* place = event ? person.firstChild(u"PLAC", event) : nullptr;
  const ZQOptTextView placeValue = place ? person.valueOf(*place) : std::nullopt;
  if (!placeValue || placeValue->empty()) return std::nullopt;
  ZQTextView value = *placeValue;

  if (ZQDeliverable::isPowerPC()) {
    std::vector<ZQTextView> parts = splitAt(value, u",");
    ZQTextView last = trimmed(parts.back());
    if (isCountryName(last) && parts.size() >= 2) return trimmed(parts[parts.size() - 2]);
    return last;
  }

  std::vector<ZQTextView> parts = splitAt(value, u", ");
  ZQTextView last = parts.back();
  if (!isCountryName(last)) return last;
  ZQLog::write(fmt::format("Found case of location ending with {}", toUtf8(last)));
  if (parts.size() < 2) return last;
  ZQTextView region = parts[parts.size() - 2];
  ZQLog::write(fmt::format("found the special case and we should return {}", toUtf8(region)));
  return region;
}

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

ZQOptText ZQGedcomIndiRecord::birthYear() const { return birthYearOf(*this, eventsOf(*this)); }

ZQOptText ZQGedcomIndiRecord::deathYear() const { return deathYearOf(*this, eventsOf(*this)); }

ZQOptText ZQGedcomIndiRecord::birthPlace() const { return ownedText(shortPlace(*this, firstChild(u"BIRT"))); }

ZQOptText ZQGedcomIndiRecord::deathPlace() const { return ownedText(shortPlace(*this, firstChild(u"DEAT"))); }

ZQIndiTableValues ZQIndiTableValues::of(const ZQGedcomIndiRecord& person) {
  const Events events = eventsOf(person);
  ZQIndiTableValues values;
  // In the order of the four accessors, since the places may log.
  values.birthYear = birthYearOf(person, events);
  values.birthPlace = shortPlace(person, events.birt);
  values.deathYear = deathYearOf(person, events);
  values.deathPlace = shortPlace(person, events.deat);
  return values;
}

ZQOptText ZQGedcomIndiRecord::nameSurnameFirst(bool surnameFirst, bool surnameUpper, int32_t maxLength) const {
  if (nameKeyState() == kNoName) return std::nullopt;
  if (const ZQGedcomName* made = gedcomName_.load(std::memory_order_acquire))
    return made->formatSurnameFirst(surnameFirst, surnameUpper, maxLength);
  return ZQGedcomName::formatSurnameFirst(firstChildValue(u"NAME"), surnameFirst, surnameUpper, maxLength);
}

int32_t ZQGedcomIndiRecord::keyNumber() const {
  const ZQOptTextView text = key();
  if (!text || text->size() < 3) return 0;
  ZQTextView digits = text->substr(2, text->size() - 3);
  size_t pos = 0;
  while (pos < digits.size() && ZQUnicode::isWhiteOrNewline(digits[pos])) ++pos;
  return ZQUnicode::scanInt(digits, pos).value_or(0);
}

int ZQGedcomIndiRecord::compareByName(const ZQGedcomIndiRecord& other) const {
  return compareIndisByName(this, &other, nullptr);
}

int compareIndisByName(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* /*context*/) {
  const ZQGedcomName* nameA = a ? a->gedcomName() : nullptr;
  const ZQGedcomName* nameB = b ? b->gedcomName() : nullptr;
  ZQOptText surnameA = nameA ? nameA->surname() : std::nullopt;
  ZQOptText surnameB = nameB ? nameB->surname() : std::nullopt;
  if (surnameA.has_value() != surnameB.has_value()) return surnameA ? 1 : -1;
  if (surnameA) {
    if (int order = ZQCollation::compareIgnoringCase(*surnameA, *surnameB)) return sign(order);
  }

  std::vector<ZQText> givenA = nameA ? nameA->givenNames() : std::vector<ZQText>();
  std::vector<ZQText> givenB = nameB ? nameB->givenNames() : std::vector<ZQText>();
  for (size_t i = 0; i < givenA.size() && i < givenB.size(); ++i) {
    if (int order = ZQCollation::compareIgnoringCase(givenA[i], givenB[i])) return sign(order);
  }
  if (givenA.size() != givenB.size()) return givenA.size() < givenB.size() ? -1 : 1;

  int32_t numberA = a ? a->keyNumber() : 0;
  int32_t numberB = b ? b->keyNumber() : 0;
  return (numberA > numberB) - (numberA < numberB);
}

int compareIndisByBirthYear(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, void* context) {
  ZQOptText yearA = a ? a->birthYear() : std::nullopt;
  ZQOptText yearB = b ? b->birthYear() : std::nullopt;
  if (yearA.has_value() != yearB.has_value()) return yearA ? -1 : 1;
  if (yearA) {
    if (int order = yearA->compare(*yearB)) return sign(order);
  }
  return compareIndisByName(a, b, context);
}
