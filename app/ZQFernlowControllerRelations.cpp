// The person page and the pedigree chart of the person the outline shows.

#include <algorithm>

#include "ZQFernlowController.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQPersonPagePort.h"

// Everything is cleared first, so a null person or a missing record set leaves an empty page, and
// the reload still runs to show that.
void ZQFernlowController::showRelations(const ZQGedcomIndiRecord* person) {
  personPage_.reset();
  pedigree_.clear();
  descendants_ = ZQDescendants();
  if (person && gedcomRecords_) {
    personPage_ = ZQPersonPage::of(*gedcomRecords_, *person);
    pedigree_ = ZQPedigree::ancestorsOf(*gedcomRecords_, *person, pedigreeGenerations_);
    descendants_ = ZQDescendants::of(*gedcomRecords_, *person);
  }
  if (views_.personPage) views_.personPage->reloadData();
}

void ZQFernlowController::setPedigreeGenerations(int32_t generations) {
  generations = std::clamp(generations, kMinPedigreeGenerations, kMaxPedigreeGenerations);
  // Compared after clamping, so a request beyond the limit rebuilds nothing when the limit is
  // already in use.
  if (generations == pedigreeGenerations_) return;
  pedigreeGenerations_ = generations;
  // Looked up before showRelations resets personPage_, which holds the key.
  const ZQGedcomIndiRecord* person =
      personPage_ && gedcomRecords_ ? gedcomRecords_->indiWithKey(personPage_->key) : nullptr;
  showRelations(person);
}
