/*
 * Finds the readable label of a tag by binary search in a table fixed at compile time. The search
 * relies on the table's order, which the build itself checks. The labels handed out are views of
 * string literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "ZQEventLabels.h"

#include <algorithm>
#include <array>

namespace {

struct Label {
  ZQTextView tag;
  ZQTextView label;
};

// Sorted by tag, for a binary search. Person and family events, attributes
// and the Latter-day Saint ordinances of all three releases; FACT and the
// identification attributes came with 5.5.1, INIL and NO with 7.0.
constexpr std::array kLabels = {
    Label{u"ADOP", u"Adoption"},
    Label{u"ANUL", u"Annulment"},
    Label{u"BAPL", u"LDS baptism"},
    Label{u"BAPM", u"Baptism"},
    Label{u"BARM", u"Bar mitzvah"},
    Label{u"BASM", u"Bat mitzvah"},
    Label{u"BIRT", u"Birth"},
    Label{u"BLES", u"Blessing"},
    Label{u"BURI", u"Burial"},
    Label{u"CAST", u"Caste"},
    Label{u"CENS", u"Census"},
    Label{u"CHR", u"Christening"},
    Label{u"CHRA", u"Adult christening"},
    Label{u"CONF", u"Confirmation"},
    Label{u"CONL", u"LDS confirmation"},
    Label{u"CREM", u"Cremation"},
    Label{u"DEAT", u"Death"},
    Label{u"DIV", u"Divorce"},
    Label{u"DIVF", u"Divorce filed"},
    Label{u"DSCR", u"Physical description"},
    Label{u"EDUC", u"Education"},
    Label{u"EMIG", u"Emigration"},
    Label{u"ENDL", u"LDS endowment"},
    Label{u"ENGA", u"Engagement"},
    Label{u"EVEN", u"Event"},
    Label{u"FACT", u"Fact"},
    Label{u"FCOM", u"First communion"},
    Label{u"GRAD", u"Graduation"},
    Label{u"IDNO", u"Identification number"},
    Label{u"IMMI", u"Immigration"},
    Label{u"INIL", u"LDS initiatory"},
    Label{u"MARB", u"Marriage banns"},
    Label{u"MARC", u"Marriage contract"},
    Label{u"MARL", u"Marriage licence"},
    Label{u"MARR", u"Marriage"},
    Label{u"MARS", u"Marriage settlement"},
    Label{u"NATI", u"Nationality"},
    Label{u"NATU", u"Naturalization"},
    Label{u"NCHI", u"Number of children"},
    Label{u"NMR", u"Number of marriages"},
    Label{u"NO", u"Did not happen"},
    Label{u"OCCU", u"Occupation"},
    Label{u"ORDN", u"Ordination"},
    Label{u"PROB", u"Probate"},
    Label{u"PROP", u"Property"},
    Label{u"RELI", u"Religion"},
    Label{u"RESI", u"Residence"},
    Label{u"RETI", u"Retirement"},
    Label{u"SLGC", u"LDS child sealing"},
    Label{u"SLGS", u"LDS spouse sealing"},
    Label{u"SSN", u"Social security number"},
    Label{u"TITL", u"Title"},
    Label{u"WILL", u"Will"},
};

// Asks for strictly rising tags, so a tag entered twice fails just as a misplaced one does. A tag
// sorts before a longer one that it begins: CHR, then CHRA.
constexpr bool sortedByTag() {
  for (size_t i = 1; i < kLabels.size(); ++i)
    if (!(kLabels[i - 1].tag < kLabels[i].tag)) return false;
  return true;
}
// In an unsorted table the search could step past an entry, and a known tag would come back as
// absent.
static_assert(sortedByTag(), "kLabels must stay sorted by tag");

}  // namespace

std::optional<ZQTextView> ZQEventLabels::labelOf(ZQTextView tag) {
  // Gives the first entry whose tag is not less than the wanted one, which need not be a match:
  // CHIL lands on CHR.
  auto found = std::lower_bound(kLabels.begin(), kLabels.end(), tag,
                                [](const Label& entry, ZQTextView wanted) { return entry.tag < wanted; });
  // The end is tested first because it must not be dereferenced; a tag after WILL, such as
  // lower-case "birt", ends there. Matching is exact, so case counts.
  if (found == kLabels.end() || found->tag != tag) return std::nullopt;
  return found->label;
}
