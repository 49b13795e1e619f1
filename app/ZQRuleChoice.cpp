/*
 * Settles which validation rules apply and words a summary of the reason. A choice comes from the
 * version a record set's header declares, from a version the caller picks, or from a rule file's
 * path. The first two set a version and the last leaves it unset; that alone steers the path
 * lookups, to shipped resources or to the given path.
 */
#include "ZQRuleChoice.h"

#include <filesystem>

#include <fmt/format.h>

#include "ZQGedcomRecordSet.h"
#include "ZQResources.h"

namespace {

const char16_t* resourceName(ZQGedcomVersion version) {
  switch (version) {
    case ZQGedcomVersion::Gedcom55:
      return u"Gedcom5.5";
    case ZQGedcomVersion::Gedcom551:
      return u"Gedcom5.5.1";
    case ZQGedcomVersion::Gedcom70:
      return u"Gedcom7.0";
  }
  return u"Gedcom5.5";
}

// HEAD.GEDC.VERS of the first HEAD record, trimmed; absent when there is none.
std::optional<std::string> declaredVersion(const ZQGedcomRecordSet* recordSet) {
  if (!recordSet || !recordSet->records()) return std::nullopt;
  for (const auto& record : *recordSet->records()) {
    if (record->tag() != u"HEAD") continue;
    const ZQGedcomRecord::Line* gedc = record->firstChild(u"GEDC");
    const ZQGedcomRecord::Line* vers = gedc ? record->firstChild(u"VERS", gedc) : nullptr;
    const ZQOptTextView value = vers ? record->valueOf(*vers) : std::nullopt;
    // The first HEAD settles the answer: later ones are not read, even when this one has no
    // version.
    if (!value) return std::nullopt;
    std::string text = toUtf8(*value);
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    // For " 5.5.1 " the first kept index is 1 and the last 5, so 5 characters remain.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ZQGedcomVersion> ZQRuleChoice::versionNamed(std::string_view text) {
  if (text == "5.5") return ZQGedcomVersion::Gedcom55;
  if (text == "5.5.1") return ZQGedcomVersion::Gedcom551;
  // The size test turns down a bare "7.", while "7.0.14" passes; "70" matches neither form.
  if (text == "7" || (text.size() > 2 && text.starts_with("7."))) return ZQGedcomVersion::Gedcom70;
  return std::nullopt;
}

const char* ZQRuleChoice::versionName(ZQGedcomVersion version) {
  switch (version) {
    case ZQGedcomVersion::Gedcom55:
      return "GEDCOM 5.5";
    case ZQGedcomVersion::Gedcom551:
      return "GEDCOM 5.5.1";
    case ZQGedcomVersion::Gedcom70:
      return "GEDCOM 7.0";
  }
  return "GEDCOM 5.5";
}

ZQRuleChoice ZQRuleChoice::declaredBy(const ZQGedcomRecordSet* recordSet) {
  const std::optional<std::string> declared = declaredVersion(recordSet);
  // Absent both for no declaration and for an unknown version; 5.5 serves either, and `declared`
  // tells them apart in the summary.
  const std::optional<ZQGedcomVersion> known = declared ? versionNamed(*declared) : std::nullopt;
  ZQRuleChoice choice;
  choice.version_ = known.value_or(ZQGedcomVersion::Gedcom55);
  choice.rulesName_ = versionName(*choice.version_);
  // The order matters: later branches read `*declared` and `*known`. "7.0.14" or "7" reaches the
  // third branch, "7.0" the last.
  if (!declared)
    choice.summary_ = fmt::format("Validated against {}: the file declares no version", choice.rulesName_);
  else if (!known)
    choice.summary_ = fmt::format("Validated against {}: the file declares version {}, which has no rules here",
                                  choice.rulesName_, *declared);
  else if (*declared != "7.0" && *known == ZQGedcomVersion::Gedcom70)
    choice.summary_ = fmt::format("Validated against {}, for the version {} the file declares", choice.rulesName_,
                                  *declared);
  else
    choice.summary_ = fmt::format("Validated against {}, the version the file declares", choice.rulesName_);
  return choice;
}

ZQRuleChoice ZQRuleChoice::chosen(ZQGedcomVersion version) {
  ZQRuleChoice choice;
  choice.version_ = version;
  choice.rulesName_ = versionName(version);
  choice.summary_ = fmt::format("Validated against {}, as chosen", choice.rulesName_);
  return choice;
}

ZQRuleChoice ZQRuleChoice::ruleFile(const std::string& path) {
  ZQRuleChoice choice;
  choice.path_ = path;
  // For "rules/my.spec" the short name is "my.spec", while the summary keeps the whole path.
  choice.rulesName_ = std::filesystem::path(path).filename().string();
  choice.summary_ = fmt::format("Validated against the rule file {}", path);
  return choice;
}

ZQOptText ZQRuleChoice::rulePath() const {
  // No version means a rule file was given; its path goes back without a check that it exists.
  if (!version_) return fromUtf8(path_);
  return ZQResources::pathForResource(resourceName(*version_), u"spec");
}

ZQOptText ZQRuleChoice::factsPath() const {
  if (!version_) return std::nullopt;
  return ZQResources::pathForResource(resourceName(*version_), u"facts");
}
