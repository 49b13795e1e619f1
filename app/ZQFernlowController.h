#pragma once
// The viewer's logic, without any toolkit: opening files, the person table's
// rows and sort order, the record outline's rows, selection, search and the
// back/forward history. It drives the window through the view ports and
// answers the views' data-source questions, so a cell value or colour is
// decided here and only here.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ZQFernlowViews.h"
#include "ZQGedcomNode.h"
#include "ZQDescendants.h"
#include "ZQNavigationQueue.h"
#include "ZQProblemList.h"
#include "ZQPedigree.h"
#include "ZQPersonPage.h"
#include "ZQPersonRowIndex.h"
#include "ZQTextColour.h"
#include "platform/ZQText.h"

class ZQGedcomFile;
class ZQGedcomIndiRecord;
class ZQGedcomRecord;
class ZQGedcomRecordSet;
class ZQRuleChoice;
struct ZQValidationResult;

class ZQFernlowController {
 public:
  // Every view of `views` must be present and outlive the controller.
  explicit ZQFernlowController(const ZQFernlowViews& views);
  ~ZQFernlowController();
  ZQFernlowController(const ZQFernlowController&) = delete;
  ZQFernlowController& operator=(const ZQFernlowController&) = delete;

  // Window set-up, once the views are in place.
  void awakeFromNib();

  // Commands and platform requests.
  void openDocument();
  // Always true, also for a file that cannot be read.
  bool applicationOpenFile(const ZQOptText& path);
  void quit();
  bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
  // Validate with the rules of the version the file declares.
  void validate();
  // Validate with the rules chosen (Tools > Validate Against, --against, --rules).
  void validateWith(const ZQRuleChoice& choice);
  // The last Validate of the open document: its summary and reasons; null before.
  const ZQValidationResult* lastValidation() const { return lastValidation_.get(); }

  // The person table's data source and delegate. Columns are identifiers.
  int32_t numberOfRowsInTableView() const;
  // Null for an empty cell.
  const ZQText* tableViewObjectValueForTableColumn(const ZQText& column, int32_t row) const;
  // The same as a view, valid until the table changes, for reading many
  // cells: the column's cell found once (a ZQIndiTableCells::Cell, or -1
  // for a column that shows "glunk"), then read row by row.
  static int32_t tableCellOfColumn(const ZQText& column);
  ZQOptTextView tableCellText(int32_t cell, int32_t row) const;
  ZQTextColour tableViewWillDisplayCell(const ZQText& column, int32_t row) const;
  void tableViewDidClickTableColumn(const ZQText& column);
  bool tableViewShouldEditTableColumn(const ZQText&, int32_t) const { return false; }
  void tableCellClicked();

  // The person table's rows.
  void setupTableData(const std::vector<ZQGedcomIndiRecord*>* persons);
  void resetPersonRowMap(bool numbered = false);
  void reversePersons();

  // The record outline's data source and delegate; a null item is the
  // outline root.
  int32_t outlineViewNumberOfChildrenOfItem(const ZQNode* item) const;
  bool outlineViewIsItemExpandable(const ZQNode* item) const;
  const ZQNode* outlineViewChildOfItem(int32_t index, const ZQNode* item) const;
  ZQOptText outlineViewObjectValueForTableColumn(const ZQNode* item) const;
  ZQTextColour outlineViewWillDisplayCell(const ZQNode* item) const;
  void changeMode();

  // Selection, search and navigation.
  void selectPerson(const ZQText& key, bool inTable, bool inQueue);
  void controlTextDidEndEditing(const ZQSearchFieldPort* control);
  void navigate();
  void clearPersonQueue();
  void addPersonQueue(const ZQText& key);
  // Shows the record with that key (at-signs included): a person as a click
  // on a filled father cell does (table row, outline, page, history), any
  // other record in the outline, brought to the front, the history gaining
  // its key as well. With a line number, that line of the record is
  // selected in the outline, its parents expanded. False, and nothing
  // changes, when no record has the key.
  bool showRecord(const ZQText& key, std::optional<int32_t> lineNumber = std::nullopt);
  // Follows the link of an outline line (double click or Return): true when
  // its value names a record, which showRecord then shows.
  bool followLink(const ZQNode* item);

  // The person page and the pedigree chart of the person the outline shows
  // (ZQFernlowControllerRelations.cpp): null and empty while none is shown.
  const ZQPersonPage* personPage() const { return personPage_ ? &*personPage_ : nullptr; }
  const std::vector<ZQPedigree::Ancestor>& pedigree() const { return pedigree_; }
  // The children and grandchildren drawn beside the ancestors.
  const ZQDescendants& descendants() const { return descendants_; }
  // Generations of the chart, the person's own included: 4 at first, 2 to 10.
  int32_t pedigreeGenerations() const { return pedigreeGenerations_; }
  void setPedigreeGenerations(int32_t generations);
  static constexpr int32_t kMinPedigreeGenerations = 2;
  static constexpr int32_t kMaxPedigreeGenerations = 10;

  const ZQOptText& searchName() const { return searchName_; }
  void setSearchName(const ZQOptText& name) { searchName_ = name; }

  // Everyday use (ZQFernlowControllerEveryday.cpp). When on, a search that
  // the name search answers with nobody falls back to ZQNameWordSearch.
  void setFallsBackToWordSearch(bool on) { fallsBackToWordSearch_ = on; }
  // The keys of every person the last search found, in name order; empty
  // when it found nobody or did not run.
  const std::vector<ZQText>& searchMatches() const { return searchMatches_; }
  // The user moved the table's selection (keyboard): its person is shown
  // at once, and recorded in the history once the selection settles.
  void tableViewSelectionDidChange();
  void tableViewSelectionDidSettle();
  // The key of the person the outline shows, or absent.
  ZQOptText shownPersonKey() const;
  // The path of the open file, or absent.
  ZQOptText openPath() const;
  // Close: no document, as at start. Reload: the open file again from disk,
  // showing the same person when it is still there.
  void closeDocument();
  void reloadDocument();
  // The whole text behind a cell: a place cell's whole PLAC value, any other
  // cell's value. Null for an empty cell.
  ZQOptText tableViewToolTipForTableColumn(const ZQText& column, int32_t row) const;

  // Read access for the views, the command-line companion and tests.
  const ZQGedcomRecordSet* gedcomRecords() const { return gedcomRecords_; }
  const ZQGedcomNode* selectedRoot() const { return selectedRoot_.get(); }
  int32_t outlineMode() const { return outlineMode_; }
  const ZQOptText& lastCol() const { return lastCol_; }
  bool sortAscending() const { return sortAscending_; }
  const ZQNavigationQueue& personQueue() const { return personQueue_; }
  // What the load and the last Validate found in the open file, in line order.
  const ZQProblemList& problems() const { return problems_; }
  // The row of a person key, or -1.
  int32_t rowOfPerson(ZQTextView key) const;
  // The record of a row, or null.
  const ZQGedcomIndiRecord* personAtRow(int32_t row) const;

  // The tag-to-label table of the outline, for the running deliverable.
  static const std::unordered_map<ZQText, ZQText>& gedcomLabelMap();

 private:
  // Drops the open document and everything that refers into it, and lets
  // the views forget its rows first.
  void releaseDocument();
  // False when the window gave no file (the user cancelled the load, or
  // memory ran out): then the open document and the views stay as they were.
  bool loadDocument(const ZQText& path);
  void refreshAfterOpen();
  // A new outline root holding the person's record, shown with its top line
  // expanded.
  void showPersonInOutline(const ZQText& key);
  void sortPersons(const ZQText& column);
  // After a sort the rows are the same persons in a new order: they take
  // their new rows, and no key is entered again.
  void renumberPersonRows();
  ZQText labelOfNode(const ZQNode& node) const;
  // The record a history entry or a link names: the person of that key, or
  // else any record of it; null without one.
  const ZQGedcomRecord* recordWithKey(const ZQText& key) const;
  // Selects the shown record's line of that number, if it has one.
  void selectOutlineLine(int32_t lineNumber);
  // The page and the chart of the person with that key, or none; the views
  // are told.
  void showRelations(const ZQGedcomIndiRecord* person);

  std::unique_ptr<ZQGedcomFile> gedcomFile_;
  ZQGedcomRecordSet* gedcomRecords_ = nullptr;
  ZQGedcomNodeRef selectedRoot_;
  ZQOptText searchName_;
  ZQFernlowViews views_;
  int32_t outlineMode_ = 0;
  std::optional<std::vector<ZQGedcomIndiRecord*>> sortedPersonRecords_;
  ZQPersonRowIndex personRows_;  // cleared before the document goes
  ZQNavigationQueue personQueue_;
  ZQOptText lastCol_;
  bool sortAscending_ = true;
  std::unique_ptr<ZQValidationResult> lastValidation_;
  ZQOptText lastRulePath_;  // the rules of the last Validate of the open document
  bool fallsBackToWordSearch_ = false;
  std::vector<ZQText> searchMatches_;
  ZQProblemList problems_;
  std::optional<ZQPersonPage> personPage_;
  std::vector<ZQPedigree::Ancestor> pedigree_;
  ZQDescendants descendants_;
  int32_t pedigreeGenerations_ = 4;
};

// Runs the open panel; the chosen file's path, or "" when none was chosen.
ZQText openFile(ZQOpenPanelPort& panel, const ZQText& title);

// The order of two rows for a sort by the column: negative, zero or positive.
int comparePersons(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, const ZQText& column);

// A two-letter U.S. postal code as the state's or territory's full name; any
// other place unchanged.
ZQText stateConvert(const ZQText& place);

// Black, or orange for a node marked "badchild" and red for one marked
// "bad" by validation; black for no node.
ZQTextColour validationColour(const ZQNode* node);
// The same for a record's own line, without building its tree.
ZQTextColour validationColour(const ZQGedcomRecord& record);
// The reasons Validate gave for the node's line, one a line; absent for none.
ZQOptText validationReason(const ZQNode* node);

// The value of the node's first NAME, PLAC or DATE child.
ZQOptText nameString(const ZQNode& node);
ZQOptText placeString(const ZQNode& node);
ZQOptText dateString(const ZQNode& node);
