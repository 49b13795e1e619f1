#pragma once
// The attribute keys, and the values of them, that more than one file
// spells: the marks that validation leaves on a record's lines and the
// person table's parent roots.

#include "platform/ZQText.h"

// Texts made once: a node's attributes are looked up by a ZQText, and
// "validcode" is longer than the short-string buffer, so a literal would
// cost a heap allocation at each lookup (one per painted coloured cell).
inline const ZQText ZQAttributeValidCode = u"validcode";
// Why validation marked the line bad, in words.
inline const ZQText ZQAttributeValidReason = u"validreason";

// The values of "validcode": the line fits the rules, a line below it does
// not, or the line itself does not.
inline const ZQText ZQValidCodeGood = u"good";
inline const ZQText ZQValidCodeBadChild = u"badchild";
inline const ZQText ZQValidCodeBad = u"bad";

// The root nodes of a person's parents' records (ZQIndiTableCells).
inline constexpr char16_t ZQAttributeFatherRoot[] = u"fatherRoot";
inline constexpr char16_t ZQAttributeMotherRoot[] = u"motherRoot";
