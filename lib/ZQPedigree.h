#pragma once
// The ancestors of a person in Ahnentafel order: 1 is the person, 2 the
// father, 3 the mother, 2n and 2n + 1 the parents of n. Parents are those of
// the first FAMC family, as the person table's Father and Mother columns
// show them; a parent without a record has no entry.
//
// A person met again (pedigree collapse, or someone who is their own
// ancestor) is listed again as a repeat and their ancestors are not: the
// list holds each person's ancestors once, so it never grows beyond twice
// the number of persons it names, and a cycle ends at its repeat. The walk
// is a queue, generation by generation, never a recursion, so a line of a
// thousand generations costs no depth.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZQText.h"

class ZQGedcomIndiRecord;
class ZQGedcomRecordSet;

class ZQPedigree {
 public:
  struct Ancestor {
    // The Ahnentafel number in decimal digits: after 64 generations it no
    // longer fits a machine word.
    std::string number;
    int32_t generation = 0;  // 0 for the person, 1 for the parents ...
    // The place in the generation from the father's side (number - 2^generation);
    // kept for the first 63 generations, which a chart can draw.
    uint64_t slot = 0;
    const ZQGedcomIndiRecord* person = nullptr;
    ZQText key;
    ZQOptText name;  // the display name
    ZQOptText birthYear;
    ZQOptText deathYear;
    bool repeat = false;
  };

  // The person and the ancestors of the first `generations` generations
  // counting the person's own (1 gives the person alone; less gives nothing).
  static std::vector<Ancestor> ancestorsOf(const ZQGedcomRecordSet& set, const ZQGedcomIndiRecord& person,
                                           int32_t generations);

  // The decimal number times two, plus one when `plusOne`.
  static std::string doubled(const std::string& number, bool plusOne);
};
