#pragma once
// Generated GEDCOM texts for the benchmarks: large, sound and ordinary, or
// built to catch work that grows faster than the input.

#include <fmt/format.h>

#include <string>

#include "platform/ZQText.h"

// `persons` persons in families of four (husband, wife, two children), every
// link answered, every name and event line an ordinary file has.
inline ZQText benchFamiliesText(int persons) {
  std::string out = "0 HEAD\n1 SOUR bench\n1 CHAR UTF-8\n0 @S1@ SOUR\n1 TITL Parish register\n";
  for (int p = 0; p < persons; ++p) {
    const int family = p / 4;
    const bool spouse = p % 4 < 2;
    fmt::format_to(std::back_inserter(out),
                   "0 @I{}@ INDI\n1 NAME Given{} /Surname{}/\n2 GIVN Given{}\n2 SURN Surname{}\n1 SEX {}\n"
                   "1 BIRT\n2 DATE {} JAN {}\n2 PLAC Town{}, County{}\n2 SOUR @S1@\n3 PAGE {}\n1 {} @F{}@\n",
                   p, p, family % 997, p, family % 997, p % 4 == 1 ? 'F' : 'M', 1 + p % 28, 1700 + p % 300,
                   p % 500, p % 50, p, spouse ? "FAMS" : "FAMC", family);
  }
  for (int f = 0; f < (persons + 3) / 4; ++f) {
    fmt::format_to(std::back_inserter(out), "0 @F{}@ FAM\n", f);
    const char* roles[] = {"HUSB", "WIFE", "CHIL", "CHIL"};
    for (int member = 0; member < 4 && 4 * f + member < persons; ++member)
      fmt::format_to(std::back_inserter(out), "1 {} @I{}@\n", roles[member], 4 * f + member);
    fmt::format_to(std::back_inserter(out), "1 MARR\n2 DATE {}\n", 1720 + f % 280);
  }
  out += "0 TRLR\n";
  return fromUtf8(out);
}
