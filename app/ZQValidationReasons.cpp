/*
 * Turns the codes that matching left on a record's lines, together with the facts of the chosen
 * version, into worded problems. The constructor first resolves the facts to rule item numbers, so
 * that the walk over the lines needs only array lookups. Records are then read in parallel ranges,
 * or one alone, and each goes through a single forward pass in which a parent leaves its place,
 * its bad state and its count limits in the shared work buffers for the lines below. The findings
 * of a record come out in line order, and the closing step relies on that when it joins them into
 * one tooltip text a line. Matching has to come before reading, because the codes decide which
 * lines are bad.
 */
#include "ZQValidationReasons.h"

#include <algorithm>

#include <fmt/format.h>

#include "ZQAttributeKeys.h"
#include "ZQDateGrammar.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQLineMarks.h"
#include "ZQRecordLines.h"
#include "ZQRuleTagNumbers.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleFacts.h"
#include "platform/ZQParallel.h"

namespace {

std::string u8(ZQTextView text) { return toUtf8(text); }

// Only A to Z are folded; other letters must match exactly. The size comparison comes first
// because std::equal would otherwise read past the end of a shorter b.
bool equalsIgnoringAsciiCase(ZQTextView a, ZQTextView b) {
  auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

// Drops only plain spaces, so tabs stay. The result is a view into the caller's text and lives no
// longer than that text.
ZQTextView trimmed(ZQTextView text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

std::string timesText(int32_t most) {
  if (most == 1) return "once";
  if (most == 2) return "at most twice";
  return fmt::format("at most {} times", most);
}

}  // namespace

// Rules, facts and record set are kept by reference or pointer, and the item table points into the
// facts, so all three must outlive this object.
ZQValidationReasons::ZQValidationReasons(const ZQGedcomSpecification& rules, const ZQRuleFacts* facts,
                                         std::string rulesName, std::optional<ZQGedcomVersion> version,
                                         const ZQGedcomRecordSet* recordSet)
    : rules_(rules),
      facts_(facts),
      rulesName_(std::move(rulesName)),
      gedcom7_(version == ZQGedcomVersion::Gedcom70),
      exactValues_(version == ZQGedcomVersion::Gedcom70),
      recordSet_(recordSet) {
  // Filled with nulls even without facts, so the lookup by item works for a rule file of one's
  // own. The count table stays empty then, and is read only for an item that has facts.
  factsOfItem_.assign(static_cast<size_t>(rules_.numItems()), nullptr);
  if (!facts_) return;
  countTagsOfItem_.resize(static_cast<size_t>(rules_.numItems()));
  for (int32_t item = 0; item < rules_.numItems(); ++item) {
    const auto* itemFacts = facts_->factsAt(rules_.itemAddress(item));
    factsOfItem_[static_cast<size_t>(item)] = itemFacts;
    // Entry n of an item's tag numbers belongs to entry n of its counts; the counting loop indexes
    // both with the same n. A tag the rules do not name is kept as -1 rather than left out, which
    // would shift the rest.
    if (itemFacts)
      for (const ZQRuleFacts::Count& count : itemFacts->counts)
        countTagsOfItem_[static_cast<size_t>(item)].push_back(rules_.tagNumberOf(count.tag));
  }
}

std::vector<ZQLineReason> ZQValidationReasons::reasonsForRecords(ZQGedcomSpecification* matchFirst) const {
  std::vector<ZQLineReason> all;
  if (!recordSet_ || !recordSet_->records()) return all;
  const ZQGedcomRecordList& records = *recordSet_->records();
  constexpr size_t kMinimumRange = 1024;
  constexpr size_t kRecordAhead = 16;
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  // Each range fills its own vector with its own work buffers and matcher, so ranges share no
  // scratch state. Joining the parts in range order gives file order.
  std::vector<std::vector<ZQLineReason>> found =
      ZQParallel::mapRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
        std::vector<ZQLineReason> reasons;
        Work work(rules_);
        std::optional<ZQGedcomSpecification::RecordMatcher> matcher;
        if (matchFirst) matcher.emplace(*matchFirst);
        for (size_t i = begin; i < end; ++i) {
          // The records lie where the loading threads made them: the next
          // few are fetched while this one is read (prefetch).
          if (i + kRecordAhead < end) __builtin_prefetch(records[i + kRecordAhead].get());
          // Must run before the reasons of the same record, which read the codes it sets.
          if (matcher) matcher->validateRecord(*records[i]);
          reasonsForRecord(*records[i], static_cast<uint32_t>(i), reasons, work);
        }
        return reasons;
      });
  for (std::vector<ZQLineReason>& part : found)
    all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  return all;
}

// Appends to whatever `out` already holds. The buffers are made anew on each call, so many records
// are better read through reasonsForRecords.
void ZQValidationReasons::reasonsForRecord(const ZQGedcomRecord& record, std::vector<ZQLineReason>& out) const {
  Work work(rules_);
  reasonsForRecord(record, ZQGedcomKeyTable::kNone, out, work);
}

// Returns null when no record is found. `tag` may then be left as it was passed in, so the caller
// must test the record before reading the tag.
const ZQGedcomRecord* ZQValidationReasons::targetOf(ZQTextView value, const ZQGedcomLinkTable::Link* link,
                                                    const ZQText*& tag) const {
  // Static because the caller reads the tag through a pointer after this call has returned.
  static const ZQText kIndi = u"INDI", kFam = u"FAM", kSour = u"SOUR";
  if (!recordSet_) return nullptr;
  const ZQGedcomKeyTable& keys = recordSet_->fullIndex();
  if (!link) {
    const ZQGedcomRecord* target = keys.find(value);
    if (target) tag = &target->tag();
    return target;
  }
  // The key table knows the persons, families and sources by kind, each
  // of its own tag, so only a record of another kind is read for its tag.
  const ZQGedcomRecord* target = keys.record(link->target);
  using Kind = ZQGedcomKeyTable::Kind;
  const Kind kind = keys.kindOf(link->target);
  if (kind == Kind::Indi)
    tag = &kIndi;
  else if (kind == Kind::Fam)
    tag = &kFam;
  else if (kind == Kind::Sour)
    tag = &kSour;
  else if (target)
    tag = &target->tag();
  return target;
}

void ZQValidationReasons::reasonsForRecord(const ZQGedcomRecord& record, uint32_t number,
                                           std::vector<ZQLineReason>& out, Work& work) const {
  const std::span<const ZQGedcomLineTable::Line> lines = record.lines();
  if (lines.empty()) return;
  // The record's link lines, with their targets found at load, in the
  // order of its lines; `nextLink` follows the line being read.
  const std::span<const ZQGedcomLinkTable::Link> links =
      number != ZQGedcomKeyTable::kNone && recordSet_ ? recordSet_->linkTable().linksOf(number)
                                                      : std::span<const ZQGedcomLinkTable::Link>();
  size_t nextLink = 0;
  // Made for the record's first reason; most records have none.
  std::optional<std::string> key;
  // Reasons before this index belong to earlier records; the tooltip step starts here.
  const size_t first = out.size();
  ZQLineMarks& marks = record.lineTable()->marks();
  ZQRecordLines& shape = work.shape;
  shape.assign(lines);
  work.tags.assign(record);
  const std::vector<int32_t>& tagNumbers = work.tags.numbers();
  const uint32_t count = shape.size();
  // The buffers are reset for each record, so nothing is carried over from the last one while
  // their memory is reused.
  work.placeBelow.assign(count, -1);
  work.bad.assign(count, 0);
  work.badIndex.assign(count, 0);
  work.surplusMost.assign(count, -1);

  auto tagOf = [&](uint32_t line) -> const ZQText& { return record.tagOf(lines[line]); };
  auto add = [&](uint32_t line, ZQProblemSeverity severity, const char* kind, std::string message) {
    if (!key) key = record.key() ? u8(*record.key()) : std::string();
    out.push_back({&record, line, {severity, kind, record.lineNumberOf(lines[line]), *key, std::move(message)}});
  };
  // Where a line stands, as the reasons name it: the tags from below the
  // record's line down to its parent, or the record's tag for a line just
  // below it.
  auto placeOf = [&](uint32_t line) {
    // For a NOTE under PLAC under BIRT under INDI the climb collects PLAC, BIRT, and reading it
    // backwards gives "BIRT.PLAC". For SEX directly under INDI the answer is "INDI".
    if (line == 0) return std::string();
    const uint32_t parent = shape.parent(line);
    if (parent == 0) return u8(tagOf(0));
    std::vector<uint32_t> chain;
    for (uint32_t step = parent; step != 0; step = shape.parent(step)) chain.push_back(step);
    std::string place;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
      if (!place.empty()) place += '.';
      place += u8(tagOf(*step));
    }
    return place;
  };

  // Lines are in pre-order, so each line's parent is done before it.
  for (uint32_t line = 0; line < count; ++line) {
    const uint32_t parent = shape.parent(line);
    const bool isRoot = line == 0;
    const int32_t place = isRoot ? -1 : work.placeBelow[parent];
    const bool badAbove = !isRoot && work.bad[parent];
    const size_t badAboveIndex = isRoot ? 0 : work.badIndex[parent];
    const ZQText& name = tagOf(line);
    // The tag as text, made only for a line with a reason.
    const auto tag = [&name] { return u8(name); };
    // The root is looked up by its tag's text, other lines by their tag number at the place the
    // parent handed down.
    const int32_t item = isRoot ? rules_.recordItem(name) : rules_.acceptingItemOfTag(place, tagNumbers[line]);
    size_t badIndex = badAboveIndex;
    bool bad = false;

    if (marks.code(record.firstLine() + line) == ZQLineMarks::kBad) {
      bad = true;
      // The index is inherited unchanged, so lines at any depth below name the topmost bad line
      // and take its severity. `above` refers into `out`, which `add` may reallocate, so it must
      // not be used after the call.
      if (badAbove) {
        const ZQLineReason& above = out[badAboveIndex];
        const ZQGedcomLineTable::Line& aboveLine = above.record->lines()[above.line];
        add(line, above.problem.severity, "below-bad-line",
            fmt::format("{} is not checked: it stands below {} (line {}), which is not allowed there", tag(),
                        u8(above.record->tagOf(aboveLine)), above.record->lineNumberOf(aboveLine)));
      } else {
        // Taken before `add`, so it is the index the new reason will get.
        badIndex = out.size();
        // Tested before the tag number, or a user tag the rules do not name would become an
        // unknown-tag error instead of a warning.
        if (!name.empty() && name[0] == u'_')
          add(line, ZQProblemSeverity::Warning, "user-tag",
              fmt::format("user tag {}; {} does not define it", tag(), rulesName_));
        else if (tagNumbers[line] < 0)
          add(line, ZQProblemSeverity::Error, "unknown-tag", fmt::format("{} is not a {} tag", tag(), rulesName_));
        else if (isRoot)
          add(line, ZQProblemSeverity::Error, "misplaced-tag",
              fmt::format("{} is not allowed as a record in {}", tag(), rulesName_));
        else
          add(line, ZQProblemSeverity::Error, "misplaced-tag",
              fmt::format("{} is not allowed under {} in {}", tag(), placeOf(line), rulesName_));
      }
    } else if (work.surplusMost[line] >= 0) {
      add(line, ZQProblemSeverity::Error, "too-many",
          fmt::format("{} occurs more often under {} than {} allows ({})", tag(), placeOf(line), rulesName_,
                      timesText(work.surplusMost[line])));
    }

    // A bad line gets no check of values, dates, pointers or counts. The cast is needed because
    // the header only declares ZQRuleFacts and cannot name its nested Facts.
    const auto* facts =
        !bad && item >= 0 ? static_cast<const ZQRuleFacts::Facts*>(factsOfItem_[static_cast<size_t>(item)]) : nullptr;
    if (facts) {
      const ZQOptTextView value = record.valueOf(lines[line]);
      if (value && !facts->values.empty()) {
        // 7.0 lists enumerated values with commas (RESN CONFIDENTIAL, LOCKED).
        ZQTextView rest = *value;
        bool fits = true;
        // For 7.0, "CONFIDENTIAL, LOCKED" is tested as "CONFIDENTIAL" and then "LOCKED", and the
        // first piece that does not fit ends the loop. For other versions the whole value is one
        // piece.
        while (fits) {
          const size_t comma = gedcom7_ ? rest.find(u',') : ZQTextView::npos;
          const ZQTextView one = trimmed(rest.substr(0, comma));
          // The allowed value "()" stands for any text in parentheses. The size test keeps front
          // and back off an empty piece.
          const bool phrase = one.size() >= 2 && one.front() == u'(' && one.back() == u')';
          fits = (gedcom7_ && one.starts_with(u"_")) ||
                 std::any_of(facts->values.begin(), facts->values.end(), [&](const ZQText& allowed) {
                   if (allowed == u"()") return phrase;
                   return exactValues_ ? one == allowed : equalsIgnoringAsciiCase(one, allowed);
                 });
          if (comma == ZQTextView::npos) break;
          rest = rest.substr(comma + 1);
        }
        if (!fits) {
          std::string allowed;
          for (const ZQText& one : facts->values) {
            // "()" is a pattern rather than a value to type, so the message leaves it out.
            if (one == u"()") continue;
            if (!allowed.empty()) allowed += ", ";
            allowed += u8(one);
          }
          add(line, ZQProblemSeverity::Error, "bad-value",
              fmt::format("{} is not a value of {} in {} ({})", u8(*value), tag(), rulesName_, allowed));
        }
      }
      if (value && facts->date && !ZQDateGrammar::isDateValue(*value, gedcom7_))
        add(line, ZQProblemSeverity::Warning, "bad-date", fmt::format("{} is not a {} date", u8(*value), rulesName_));
      if (value && !facts->pointer.empty() && isCrossReference(*value) && !(gedcom7_ && *value == u"@VOID@")) {
        // A line that links has its target in the link table; the others
        // (a GEDCOM 7.0 file's @VOID@) are looked up by key.
        while (nextLink < links.size() && links[nextLink].line < line) ++nextLink;
        const ZQGedcomLinkTable::Link* link =
            lines[line].links() && nextLink < links.size() && links[nextLink].line == line ? &links[nextLink] : nullptr;
        const ZQText* targetTag = nullptr;
        const ZQGedcomRecord* target = targetOf(*value, link, targetTag);
        // A pointer whose record is not found gives no reason here.
        if (target && *targetTag != facts->pointer)
          add(line, ZQProblemSeverity::Error, "wrong-pointer",
              fmt::format("{} {} names a {} record; {} wants a {} record", tag(), u8(*value), u8(*targetTag),
                          rulesName_, u8(facts->pointer)));
      }
      // Each line below beyond the most its tag may stand here is marked for
      // its own turn; where two facts count one tag, the smaller most counts.
      // The lines below are walked once, each counted by the facts of its
      // tag: by number, or by text for a tag the rules do not name (a line
      // whose tag they name has another tag than such a fact's).
      const std::vector<int32_t>& countTags = countTagsOfItem_[static_cast<size_t>(item)];
      if (!countTags.empty()) {
        std::vector<int32_t>& seen = work.seen;
        seen.assign(countTags.size(), 0);
        // shape.end(child) jumps over everything below the child, so only direct children are
        // counted.
        for (uint32_t child = line + 1; child < shape.end(line); child = shape.end(child)) {
          const int32_t childTag = tagNumbers[child];
          for (size_t n = 0; n < countTags.size(); ++n) {
            const int32_t factTag = countTags[n];
            if (factTag >= 0 ? childTag != factTag : childTag >= 0 || tagOf(child) != facts->counts[n].tag) continue;
            const int32_t most = facts->counts[n].most;
            // The increment comes first so that unlimited tags are counted too, for the check of
            // the least number. With a most of 1 and three lines, the second and third are marked
            // and the first is not.
            if (++seen[n] <= most || most < 0) continue;
            // Only noted here and reported at the child's own turn, which comes later in
            // pre-order. Adding it now would break the line order of `out`.
            int32_t& surplus = work.surplusMost[child];
            surplus = surplus < 0 ? most : std::min(surplus, most);
          }
        }
        for (size_t n = 0; n < countTags.size(); ++n)
          if (seen[n] < facts->counts[n].least)
            add(line, ZQProblemSeverity::Error, "missing-substructure",
                fmt::format("{} has no {}; {} requires one", tag(), u8(facts->counts[n].tag), rulesName_));
      }
    }

    work.bad[line] = bad;
    work.badIndex[line] = badIndex;
    // Below a bad line there is no place to look tags up in, so -1 is handed down.
    work.placeBelow[line] = bad ? -1 : rules_.placeBelow(item);
  }

  // Each line's reasons, one a line of text, for the outline's tooltip.
  for (size_t i = first; i < out.size();) {
    const uint32_t line = out[i].line;
    std::string text;
    for (; i < out.size() && out[i].line == line; ++i) {
      if (!text.empty()) text += '\n';
      text += out[i].problem.message;
    }
    marks.setReason(record.firstLine() + line, fromUtf8(text));
  }
  if (first == out.size()) return;
  // The nodes are marked only if the record's tree has already been built; none is built for it.
  if (ZQNode* root = record.builtRoot()) marks.markTree(record.firstLine(), count, *root);
}
