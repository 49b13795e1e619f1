#include "ZQValidationReasons.h"

#include <algorithm>

#include <fmt/format.h>

#include "ZQAttributeKeys.h"
#include "ZQDateGrammar.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleFacts.h"
#include "platform/ZQParallel.h"

namespace {


bool hasCode(const ZQNode* node, const ZQText& code) {
  const ZQText* text = ZQGedcomSpecification::codeOf(node);
  return text && *text == code;
}

std::string u8(ZQTextView text) { return toUtf8(text); }

// Where a line stands, as the reasons name it: the tags from below the
// record's line down to its parent, or the record's tag for a line just
// below it.
std::string placeOf(const ZQNode* line) {
  const ZQNode* parent = line->parent();
  if (!parent) return "";
  if (!parent->parent()) return u8(parent->name());
  std::vector<const ZQNode*> chain;
  for (const ZQNode* step = parent; step && step->parent(); step = step->parent()) chain.push_back(step);
  std::string place;
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    if (!place.empty()) place += '.';
    place += u8((*step)->name());
  }
  return place;
}

bool equalsIgnoringAsciiCase(ZQTextView a, ZQTextView b) {
  auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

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

ZQValidationReasons::ZQValidationReasons(const ZQGedcomSpecification& rules, const ZQRuleFacts* facts,
                                         std::string rulesName, std::optional<ZQGedcomVersion> version,
                                         const ZQGedcomRecordSet* recordSet)
    : rules_(rules),
      facts_(facts),
      rulesName_(std::move(rulesName)),
      gedcom7_(version == ZQGedcomVersion::Gedcom70),
      exactValues_(version == ZQGedcomVersion::Gedcom70),
      recordSet_(recordSet) {
  factsOfItem_.assign(static_cast<size_t>(rules_.numItems()), nullptr);
  if (!facts_) return;
  for (int32_t item = 0; item < rules_.numItems(); ++item)
    factsOfItem_[static_cast<size_t>(item)] = facts_->factsAt(rules_.itemAddress(item));
}

std::vector<ZQLineReason> ZQValidationReasons::reasonsForRecords() const {
  std::vector<ZQLineReason> all;
  if (!recordSet_ || !recordSet_->records()) return all;
  const ZQGedcomRecordList& records = *recordSet_->records();
  constexpr size_t kMinimumRange = 1024;
  const size_t ranges = ZQParallel::rangeCount(records.size(), kMinimumRange);
  std::vector<std::vector<ZQLineReason>> found =
      ZQParallel::mapRanges(records.size(), ranges, [&](size_t, size_t begin, size_t end) {
        std::vector<ZQLineReason> reasons;
        for (size_t i = begin; i < end; ++i) reasonsForRecord(*records[i], reasons);
        return reasons;
      });
  for (std::vector<ZQLineReason>& part : found)
    all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  return all;
}

void ZQValidationReasons::reasonsForRecord(const ZQGedcomRecord& record, std::vector<ZQLineReason>& out) const {
  const ZQGedcomNode* root = record.root().get();
  if (!root) return;
  const std::string key = record.key() ? u8(*record.key()) : std::string();
  const size_t first = out.size();

  auto add = [&](const ZQGedcomNode* line, ZQProblemSeverity severity, const char* kind, std::string message) {
    out.push_back({line, {severity, kind, line->lineNumber(), key, std::move(message)}});
  };

  struct Step {
    const ZQGedcomNode* line;
    int32_t place;                  // where the line's own tag is looked up; -1: none
    bool badAbove;                  // a line above is bad: out[badAboveIndex] says why
    size_t badAboveIndex;
    bool surplus;                   // more lines of this tag than its parent allows
    int32_t most;
  };
  std::vector<Step> pending{{root, -1, false, 0, false, 0}};
  std::vector<std::pair<int32_t, int32_t>> surplus;  // (child, most allowed), see below
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const ZQGedcomNode* line = step.line;
    // The tag as text, made only for a line with a reason.
    const auto tag = [line] { return u8(line->name()); };
    const bool isRoot = line == root;
    const int32_t item = isRoot ? rules_.recordItem(line->name()) : rules_.acceptingItem(step.place, line->name());
    size_t badIndex = step.badAboveIndex;
    bool bad = false;

    if (hasCode(line, ZQValidCodeBad)) {
      bad = true;
      if (step.badAbove) {
        const ZQLineReason& above = out[step.badAboveIndex];
        add(line, above.problem.severity, "below-bad-line",
            fmt::format("{} is not checked: it stands below {} (line {}), which is not allowed there", tag(),
                        u8(above.line->name()), above.line->lineNumber()));
      } else {
        badIndex = out.size();
        if (!line->name().empty() && line->name()[0] == u'_')
          add(line, ZQProblemSeverity::Warning, "user-tag",
              fmt::format("user tag {}; {} does not define it", tag(), rulesName_));
        else if (!rules_.knowsTag(line->name()))
          add(line, ZQProblemSeverity::Error, "unknown-tag", fmt::format("{} is not a {} tag", tag(), rulesName_));
        else if (isRoot)
          add(line, ZQProblemSeverity::Error, "misplaced-tag",
              fmt::format("{} is not allowed as a record in {}", tag(), rulesName_));
        else
          add(line, ZQProblemSeverity::Error, "misplaced-tag",
              fmt::format("{} is not allowed under {} in {}", tag(), placeOf(line), rulesName_));
      }
    } else if (step.surplus) {
      add(line, ZQProblemSeverity::Error, "too-many",
          fmt::format("{} occurs more often under {} than {} allows ({})", tag(), placeOf(line), rulesName_,
                      timesText(step.most)));
    }

    const auto* facts =
        !bad && item >= 0 ? static_cast<const ZQRuleFacts::Facts*>(factsOfItem_[static_cast<size_t>(item)]) : nullptr;
    // The most lines of a tag this line allows, for each line below it that
    // exceeds it; filled only for lines with count facts.
    surplus.clear();
    if (facts) {
      const ZQOptTextView value = line->value();
      if (value && !facts->values.empty()) {
        // 7.0 lists enumerated values with commas (RESN CONFIDENTIAL, LOCKED).
        ZQTextView rest = *value;
        bool fits = true;
        while (fits) {
          const size_t comma = gedcom7_ ? rest.find(u',') : ZQTextView::npos;
          const ZQTextView one = trimmed(rest.substr(0, comma));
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
        const ZQGedcomRecord* target = recordSet_ ? recordSet_->fullIndex().find(*value) : nullptr;
        if (target && target->tag() != facts->pointer)
          add(line, ZQProblemSeverity::Error, "wrong-pointer",
              fmt::format("{} {} names a {} record; {} wants a {} record", tag(), u8(*value), u8(target->tag()),
                          rulesName_, u8(facts->pointer)));
      }
      for (const ZQRuleFacts::Count& count : facts->counts) {
        int32_t seen = 0;
        for (int32_t i = 0; i < line->numChildren(); ++i) {
          if ((*line->children())[static_cast<size_t>(i)]->name() != count.tag) continue;
          ++seen;
          if (count.most >= 0 && seen > count.most) surplus.push_back({i, count.most});
        }
        if (seen < count.least)
          add(line, ZQProblemSeverity::Error, "missing-substructure",
              fmt::format("{} has no {}; {} requires one", tag(), u8(count.tag), rulesName_));
      }
    }

    if (!line->children()) continue;
    const bool badAbove = bad;
    const int32_t place = bad ? -1 : rules_.placeBelow(item);
    std::sort(surplus.begin(), surplus.end());
    for (int32_t i = line->numChildren() - 1; i >= 0; --i) {
      const auto* child = static_cast<const ZQGedcomNode*>((*line->children())[static_cast<size_t>(i)].get());
      auto exceeds = std::lower_bound(surplus.begin(), surplus.end(), std::pair<int32_t, int32_t>(i, -1));
      const bool isSurplus = exceeds != surplus.end() && exceeds->first == i;
      pending.push_back({child, place, badAbove, badIndex, isSurplus, isSurplus ? exceeds->second : 0});
    }
  }

  // Each line's reasons, one a line of text, for the outline's tooltip.
  for (size_t i = first; i < out.size();) {
    const ZQGedcomNode* line = out[i].line;
    std::string text;
    for (; i < out.size() && out[i].line == line; ++i) {
      if (!text.empty()) text += '\n';
      text += out[i].problem.message;
    }
    // The record's own tree, which the matching marks as well.
    const_cast<ZQGedcomNode*>(line)->setAttribute(fromUtf8(text), ZQAttributeValidReason);
  }
}
