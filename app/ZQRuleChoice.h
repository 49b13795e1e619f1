#pragma once
// Which rules Validate uses, and why: the GEDCOM version a file declares in
// HEAD.GEDC.VERS (5.5, 5.5.1, 7.0 or any 7.x; anything else or nothing
// gives 5.5), a version the user chose, or a rule file given by path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ZQText.h"

class ZQGedcomRecordSet;

enum class ZQGedcomVersion : uint8_t { Gedcom55, Gedcom551, Gedcom70 };

class ZQRuleChoice {
 public:
  // The version the file's header declares; 5.5 for none or an unknown one.
  static ZQRuleChoice declaredBy(const ZQGedcomRecordSet* recordSet);
  // A version chosen by the user (Tools > Validate Against, --against).
  static ZQRuleChoice chosen(ZQGedcomVersion version);
  // A rule file of one's own (--rules): no facts beside it.
  static ZQRuleChoice ruleFile(const std::string& path);

  // "5.5", "5.5.1", "7.0" (and "7" or "7.x") as a version; absent otherwise.
  static std::optional<ZQGedcomVersion> versionNamed(std::string_view text);
  static const char* versionName(ZQGedcomVersion version);  // "GEDCOM 5.5.1"

  // The rule file's path, absent when it cannot be found.
  ZQOptText rulePath() const;
  // The facts beside a version's rules (counts, values, dates, pointers).
  ZQOptText factsPath() const;
  std::optional<ZQGedcomVersion> version() const { return version_; }
  // What the reasons call the rules: "GEDCOM 5.5.1", or the rule file's name.
  const std::string& rulesName() const { return rulesName_; }
  // "Validated against GEDCOM 5.5.1, the version the file declares".
  const std::string& summary() const { return summary_; }

 private:
  std::optional<ZQGedcomVersion> version_;
  std::string path_;  // a rule file of one's own
  std::string rulesName_;
  std::string summary_;
};
