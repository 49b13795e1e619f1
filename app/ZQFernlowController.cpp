/*
 * Carries a document through opening, display, validation and release. A file is loaded while the
 * old document is still shown; once it is in, the old one is released, the new record set and
 * problem list take its place, and the views are refreshed. The record pointers held here lead
 * into the open file, so they are dropped before it goes. Validation adds to the same problem list
 * that the load began.
 */
#include "ZQFernlowController.h"

#include <filesystem>

#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQRuleChoice.h"
#include "ZQValidationRun.h"
#include "ZQLabelPort.h"
#include "ZQOpenPanelPort.h"
#include "ZQOutlinePort.h"
#include "ZQRecentDocumentsPort.h"
#include "ZQResources.h"
#include "ZQSegmentedControlPort.h"
#include "ZQTablePort.h"
#include "ZQValidationProblems.h"
#include "ZQWindowPort.h"
#include "platform/ZQLog.h"

ZQFernlowController::ZQFernlowController(const ZQFernlowViews& views) : views_(views) {}

// Defined here, not in the header, because the unique_ptr members need the complete types of the
// file and the validation result, which the header only declares.
ZQFernlowController::~ZQFernlowController() = default;

void ZQFernlowController::awakeFromNib() {
  views_.window->setTitle(u"Fernlow 0.2 beta");
  views_.personTable->setAllowsColumnReordering(true);
  views_.personTable->setGridStyleMask(1);
  views_.personTable->setGridColor(0.92, 0.92, 0.92, 1.0);
  // Segment 0 is back and 1 is forward, the numbers navigate() tests.
  views_.backForwardButton->setImage(u"NSImageNameGoLeftTemplate", 0);
  views_.backForwardButton->setImage(u"NSImageNameGoRightTemplate", 1);
}

ZQText openFile(ZQOpenPanelPort& panel, const ZQText& title) {
  ZQLog::write("back from openening panel");
  panel.setCanChooseDirectories(false);
  panel.setCanChooseFiles(true);
  panel.setCanCreateDirectories(false);
  panel.setAllowsMultipleSelection(false);
  panel.setAlphaValue(0.99);
  panel.setTitle(title);
  panel.setAllowedFileTypes({u"txt", u"ged", u"gedcom"});
  if (panel.runModal() != ZQOpenPanelPort::kOKButton) return ZQText();
  std::vector<ZQText> paths = panel.filenames();
  if (paths.empty()) return ZQText();
  return paths.front();
}

// A path the window refuses, or a load that gives no file, returns before anything changes.
// Without a chosen path the document stays, but the refresh still empties the outline and the
// history.
void ZQFernlowController::openDocument() {
  ZQText path = openFile(*views_.openPanel, u"Open Gedcom");
  if (!path.empty() && !views_.window->canOpenFile(path)) return;
  if (!path.empty()) {
    if (!loadDocument(path)) return;
    views_.pathLabel->setStringValue(path);
    views_.recentDocuments->noteNewRecentDocument(path);
  }
  refreshAfterOpen();
}

// Unlike openDocument, adds nothing to the recent documents. An absent path only refreshes the
// views.
bool ZQFernlowController::applicationOpenFile(const ZQOptText& path) {
  if (path && !views_.window->canOpenFile(*path)) return true;
  if (path) {
    if (!loadDocument(*path)) return true;
    views_.pathLabel->setStringValue(*path);
  }
  refreshAfterOpen();
  return true;
}

void ZQFernlowController::quit() { views_.window->terminate(); }

void ZQFernlowController::releaseDocument() {
  // The views may redraw while the next file loads (the Qt window keeps
  // painting behind its progress dialog), so nothing they can ask for may
  // point into the released document.
  selectedRoot_.reset();
  showRelations(nullptr);
  sortedPersonRecords_.reset();
  personRows_.clear();
  searchMatches_.clear();
  views_.personOutline->reloadData();
  views_.personTable->reloadData();
  gedcomRecords_ = nullptr;
  lastValidation_.reset();
  // With no earlier rules on record, the first Validate of the next document does not count as a
  // change of rules.
  lastRulePath_.reset();
  // Goes after the rows, the outline root and the record set pointer, which refer into it.
  gedcomFile_.reset();
  problems_ = ZQProblemList();
}

// Replaces the data but does not refresh the table or the title; on true the caller must go on to
// refreshAfterOpen().
bool ZQFernlowController::loadDocument(const ZQText& path) {
  // The open document stays until the next one is in: the views keep
  // painting it while the window loads, and it stays if no file comes.
  std::unique_ptr<ZQGedcomFile> file = views_.window->loadFile(path);
  if (!file) return false;
  releaseDocument();
  gedcomFile_ = std::move(file);
  gedcomRecords_ = gedcomFile_->recordSet();
  problems_ = std::move(gedcomFile_->errors()->problems());
  return true;
}

// Also serves a closed document: without records the table gets no persons and the window its
// default title.
void ZQFernlowController::refreshAfterOpen() {
  setupTableData(gedcomRecords_ ? &gedcomRecords_->indiRecords() : nullptr);
  views_.personTable->reloadData();

  std::vector<ZQText> columns = views_.personTable->tableColumns();
  if (!columns.empty()) {
    const ZQText& first = columns.front();
    // The old column's arrow is removed first, or two columns would show one.
    if (lastCol_ && *lastCol_ != first) views_.personTable->setIndicatorImage(std::nullopt, *lastCol_);
    lastCol_ = first;
    sortAscending_ = true;
    views_.personTable->setHighlightedTableColumn(first);
    views_.personTable->setIndicatorImage(ZQText(u"NSAscendingSortIndicator"), first);
  }

  selectedRoot_.reset();
  showRelations(nullptr);
  views_.personOutline->reloadData();
  // The history holds keys, which could name other records in a newly opened file.
  clearPersonQueue();
  // The window names the open file: "royal92.ged — Fernlow".
  if (gedcomFile_ && gedcomFile_->path())
    views_.window->setTitle(fromUtf8(std::filesystem::path(*gedcomFile_->path()).filename().string()) +
                            u" — Fernlow");
  else
    views_.window->setTitle(u"Fernlow 0.2 beta");
  views_.window->problemsChanged();
}

void ZQFernlowController::validate() { validateWith(ZQRuleChoice::declaredBy(gedcomRecords_)); }

void ZQFernlowController::validateWith(const ZQRuleChoice& choice) {
  if (gedcomRecords_) {
    // A run only adds or raises codes, so other rules start from none.
    const ZQOptText path = choice.rulePath();
    // For runs with rules A, A and B this is false, false and true: the first has nothing to
    // differ from.
    const bool otherRules = lastRulePath_.has_value() && lastRulePath_ != path;
    lastValidation_ = std::make_unique<ZQValidationResult>(ZQValidationRun::run(gedcomRecords_, choice, otherRules));
    // A run that did not validate leaves the problems and the remembered rules as they were; its
    // result is still kept for lastValidation().
    if (lastValidation_->validated) {
      lastRulePath_ = path;
      ZQValidationProblems::addTo(*lastValidation_, problems_);
    }
  }
  views_.personTable->reloadData();
  views_.personOutline->reloadData();
  views_.window->problemsChanged();
}
