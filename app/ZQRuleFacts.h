#pragma once
// What a version's tables say beyond which tag may stand where, kept beside
// its rule file (Gedcom5.5.1.facts, written by scripts/generate-rules.py):
// how often a line may stand below its parent, the values an enumerated
// line may take, which lines hold dates, and which kind of record a pointer
// names. Each fact belongs to an item of the rule file, named by its
// address ("indi_record INDI.FAMC", see ZQGedcomSpecification::itemAddress).
//
// One line per fact: ADDRESS<TAB>TAG<TAB>FACT<TAB>VALUE, where FACT is
// "count" (VALUE "1:1", "0:1", "1:M" for the lines TAG below the item),
// "values" (VALUE the allowed values, "|" between them), "date" or
// "pointer" (VALUE the record tag). Lines starting with "#" are comments.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ZQText.h"

class ZQRuleFacts {
 public:
  struct Count {
    ZQText tag;
    int32_t least = 0;
    int32_t most = -1;  // -1: no limit
  };
  struct Facts {
    std::vector<Count> counts;
    std::vector<ZQText> values;
    bool date = false;
    ZQText pointer;  // the record tag a pointer must name; empty when none
  };

  // Null when the file cannot be read; lines that do not parse are skipped.
  static std::unique_ptr<ZQRuleFacts> initFromFile(const ZQOptText& path);
  static std::unique_ptr<ZQRuleFacts> initFromText(std::string_view text);

  // The facts of the item at `address`, or null.
  const Facts* factsAt(const ZQText& address) const;

 private:
  std::unordered_map<ZQText, Facts> facts_;
};
