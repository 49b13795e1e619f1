// The person table: rows, cell values and colours, header clicks.

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "ZQFernlowController.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQIndiSorter.h"
#include "ZQIndiTableCellsPool.h"
#include "ZQIndiTableValues.h"
#include "ZQNatalParents.h"
#include "ZQTablePort.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "platform/ZQUnicode.h"

namespace {

using Cell = ZQIndiTableCells::Cell;

// Column identifiers, made once: a cell lookup then builds no text.
const ZQText kId = u"id";
const ZQText kName = u"name";
const ZQText kBirthYear = u"birthYear";
const ZQText kBirthPlace = u"birthPlace";
const ZQText kDeathYear = u"deathYear";
const ZQText kDeathPlace = u"deathPlace";
const ZQText kFather = u"father";
const ZQText kMother = u"mother";
const ZQText kGlunk = u"glunk";

// The cell of a column that shows its own attribute, or none ("id" shows
// the "key" cell; any other column, "key" itself included, shows "glunk").
std::optional<Cell> cellOfColumn(const ZQText& column) {
  const std::optional<Cell> cell = ZQIndiTableCells::cellOfKey(column);
  if (cell == Cell::Name || cell == Cell::BirthYear || cell == Cell::BirthPlace || cell == Cell::DeathYear ||
      cell == Cell::DeathPlace || cell == Cell::Father || cell == Cell::Mother)
    return cell;
  return std::nullopt;
}

// The cell of a column sorted by value, then name, or none.
std::optional<Cell> valueCellOfColumn(const ZQText& column) {
  const std::optional<Cell> cell = ZQIndiTableCells::cellOfKey(column);
  if (cell == Cell::BirthYear || cell == Cell::BirthPlace || cell == Cell::DeathYear || cell == Cell::DeathPlace)
    return cell;
  return std::nullopt;
}

ZQOptText displayName(const ZQGedcomIndiRecord& person) { return person.nameSurnameFirst(true, false, 64); }

// The text in the person's cell, or absent for the nothing marker and
// anything else.
ZQOptTextView textCell(const ZQGedcomIndiRecord& person, Cell cell) {
  const ZQIndiTableCells* cells = person.tableCells();
  return cells ? cells->view(cell) : std::nullopt;
}

// The key cell: the key without its at-signs, as stripAts gives it; a view
// of the record's own key.
ZQOptTextView keyShown(ZQOptTextView key) {
  if (!key || !isCrossReference(*key)) return key;
  return key->substr(1, key->size() - 2);
}

ZQOptTextView viewOf(const ZQOptText& text) { return text ? ZQOptTextView(*text) : std::nullopt; }

// The colour of the father's or mother's cell: the parent record's own,
// read without building its tree, unless the root was set by hand.
ZQTextColour parentColour(const ZQGedcomIndiRecord& person, Cell rootCell) {
  const ZQIndiTableCells* cells = person.tableCells();
  if (!cells) return ZQTextColour::Black;
  if (const ZQGedcomIndiRecord* parent = cells->parentOfRoot(rootCell)) return validationColour(*parent);
  return validationColour(cells->parentRoot(rootCell));
}

int32_t fileNumber(const ZQGedcomIndiRecord& person) {
  const ZQIndiTableCells* cells = person.tableCells();
  return cells ? cells->number() : 0;
}

// Present values before absent ones, present values by the default text
// comparison; 0 for two absent values.
int compareValues(ZQOptTextView a, ZQOptTextView b) {
  if (!a && !b) return 0;
  if (!a) return 1;
  if (!b) return -1;
  return ZQUnicode::compare(*a, *b);
}

// Sorts the rows stably by their keys, keys[i] being that of rows[i].
template <typename Key>
void stableSortByKeys(std::vector<ZQGedcomIndiRecord*>& rows, const std::vector<Key>& keys) {
  std::vector<std::pair<Key, ZQGedcomIndiRecord*>> keyed;
  keyed.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(keys[i], rows[i]);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

// Each row's place in compareValues' order of the rows' values under the
// key: values that compare equal share a rank, absent values rank last. A
// column holds few distinct values (years, places), so only those are
// compared with each other.
std::vector<uint32_t> valueRanks(const std::vector<ZQGedcomIndiRecord*>& rows, Cell cell) {
  constexpr uint32_t kAbsent = std::numeric_limits<uint32_t>::max();
  std::vector<ZQOptTextView> distinct;
  std::unordered_map<ZQTextView, uint32_t> idOf;
  std::vector<uint32_t> ids(rows.size(), kAbsent);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ZQOptTextView value = textCell(*rows[i], cell);
    if (!value) continue;
    auto [found, added] = idOf.try_emplace(*value, static_cast<uint32_t>(distinct.size()));
    if (added) distinct.push_back(value);
    ids[i] = found->second;
  }
  std::vector<uint32_t> order(distinct.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return compareValues(distinct[a], distinct[b]) < 0; });
  std::vector<uint32_t> rankOf(distinct.size());
  uint32_t rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && compareValues(distinct[order[i - 1]], distinct[order[i]]) < 0) ++rank;
    rankOf[order[i]] = rank;
  }
  for (uint32_t& id : ids) id = id == kAbsent ? kAbsent : rankOf[id];
  return ids;
}

}  // namespace

ZQText stateConvert(const ZQText& place) {
  static const std::unordered_map<ZQText, ZQText> kStates = {
      {u"AK", u"Alaska"}, {u"AL", u"Alabama"}, {u"AR", u"Arkansas"}, {u"AS", u"American Samoa"},
      {u"AZ", u"Arizona"}, {u"CA", u"California"}, {u"CO", u"Colorado"}, {u"CT", u"Connecticut"},
      {u"DC", u"District Of Columbia"}, {u"DE", u"Delaware"}, {u"FL", u"Florida"},
      {u"FM", u"Federated States Of Micronesia"}, {u"GA", u"Georgia"}, {u"GU", u"Guam"},
      {u"HI", u"Hawaii"}, {u"IA", u"Iowa"}, {u"ID", u"Idaho"}, {u"IL", u"Illinois"},
      {u"IN", u"Indiana"}, {u"KS", u"Kansas"}, {u"KY", u"Kentucky"}, {u"LA", u"Louisiana"},
      {u"MA", u"Massachusetts"}, {u"MD", u"Maryland"}, {u"ME", u"Maine"}, {u"MH", u"Marshall Islands"},
      {u"MI", u"Michigan"}, {u"MN", u"Minnesota"}, {u"MO", u"Missouri"}, {u"MP", u"Northern Mariana Islands"},
      {u"MS", u"Mississippi"}, {u"MT", u"Montana"}, {u"NC", u"North Carolina"}, {u"ND", u"North Dakota"},
      {u"NE", u"Nebraska"}, {u"NH", u"New Hampshire"}, {u"NJ", u"New Jersey"}, {u"NM", u"New Mexico"},
      {u"NV", u"Nevada"}, {u"NY", u"New York"}, {u"OH", u"Ohio"}, {u"OK", u"Oklahoma"},
      {u"OR", u"Oregon"}, {u"PA", u"Pennsylvania"}, {u"PR", u"Puerto Rico"}, {u"PW", u"Palau"},
      {u"RI", u"Rhode Island"}, {u"SC", u"South Carolina"}, {u"SD", u"South Dakota"}, {u"TN", u"Tennessee"},
      {u"TX", u"Texas"}, {u"UT", u"Utah"}, {u"VA", u"Virginia"}, {u"VI", u"Virgin Islands"},
      {u"VT", u"Vermont"}, {u"WA", u"Washington"}, {u"WI", u"Wisconsin"}, {u"WV", u"West Virginia"},
      {u"WY", u"Wyoming"},
  };
  auto found = kStates.find(place);
  return found == kStates.end() ? place : found->second;
}

int comparePersons(const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b, const ZQText& column) {
  if (column == kName) return compareIndisByName(a, b, nullptr);
  if (const std::optional<Cell> cell = valueCellOfColumn(column)) {
    int order = compareValues(textCell(*a, *cell), textCell(*b, *cell));
    if (order != 0) return order < 0 ? -1 : 1;
    return compareIndisByName(a, b, nullptr);
  }
  if (column == kId) {
    int32_t left = fileNumber(*a);
    int32_t right = fileNumber(*b);
    return left < right ? -1 : (left > right ? 1 : 0);
  }
  if (!ZQDeliverable::isPowerPC()) ZQLog::write("YIKES, WE SHOULDN'T BE HERE!");
  return 0;
}

void ZQFernlowController::setupTableData(const std::vector<ZQGedcomIndiRecord*>* persons) {
  sortedPersonRecords_.emplace();
  if (!persons) return;
  std::vector<ZQGedcomIndiRecord*>& rows = *sortedPersonRecords_;
  rows = *persons;
  // Each table's rows know each other by this number (ZQIndiTableCells).
  static std::atomic<uint32_t> lastTable{0};
  const uint32_t table = ++lastTable;
  const bool convertStates = ZQDeliverable::isPowerPC();
  // A place as the table shows it: the record's own text, or a converted
  // one kept in the pool.
  auto place = [convertStates](ZQOptTextView text, ZQIndiTableCellsPool& pool) -> ZQOptTextView {
    if (!text || !convertStates) return text;
    const ZQText converted = stateConvert(ZQText(*text));
    return converted == *text ? *text : pool.copy(converted);
  };
  // When the rows are exactly the set's persons (every opened file), a
  // row's parents are read through its record number.
  const bool allPersons = gedcomRecords_ && rows == gedcomRecords_->indiRecords();
  // The values in the order the rows always computed them, since the
  // summaries may log.
  const auto fillRow = [&](ZQGedcomIndiRecord* person, size_t i, ZQIndiTableCells& cells,
                           ZQIndiTableCellsPool& pool) {
    const auto n = static_cast<int32_t>(i) + 1;
    cells.setTable(table);
    cells.setNumber(n);
    const ZQOptText name = displayName(*person);
    const ZQIndiTableValues values = ZQIndiTableValues::of(*person);
    cells.setTexts({keyShown(person->key()), viewOf(name), viewOf(values.birthYear), place(values.birthPlace, pool),
                    viewOf(values.deathYear), place(values.deathPlace, pool)},
                   pool);
    // The parents' names are their own name cells; their roots are taken,
    // and their trees built, when first asked for.
    // fatherOfIndi and motherOfIndi, the natal family found once.
    if (allPersons) {
      const ZQNatalParents::Parents parents = ZQNatalParents::of(*gedcomRecords_, gedcomRecords_->indiNumbers()[i]);
      cells.setParents(parents.father, parents.mother);
    } else {
      const ZQGedcomFamRecord* natal = gedcomRecords_ ? gedcomRecords_->natalFamilyOfIndi(person) : nullptr;
      cells.setParents(natal ? gedcomRecords_->husbandOfFam(natal) : nullptr,
                       natal ? gedcomRecords_->wifeOfFam(natal) : nullptr);
    }
    // The set lists each person once, so each row's person is its own.
    if (allPersons) cells.setRow(static_cast<int32_t>(i));
  };
  // Each row writes only its own person's cells and reads the others, so
  // ranges of a large file's rows are filled side by side, each range's
  // cells and composed texts in a pool of its own.
  constexpr size_t kMinimumRange = 1024;
  const size_t ranges = ZQParallel::rangeCount(rows.size(), kMinimumRange);
  ZQParallel::runInRanges(rows.size(), ranges, [&](size_t, size_t begin, size_t end) {
    if (begin == end) return;
    const ZQIndiTableCellsPool::Owner pool = ZQIndiTableCellsPool::create(end - begin);
    for (size_t i = begin; i < end; ++i) {
      ZQIndiTableCells::Owner cells = pool->take(i - begin);
      fillRow(rows[i], i, *cells, *pool);
      rows[i]->setTableCells(std::move(cells));
    }
  });
  // Once every row has its cells, the names of parents outside the table
  // are copied. Every parent is a person of the record set, so when the
  // rows are exactly those (every opened file), none is outside.
  if (!allPersons) {
    ZQParallel::runInRanges(rows.size(), ranges, [&](size_t, size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) rows[i]->tableCells()->keepParentNames();
    });
  }
  // The record set lists persons in file order, which is the ascending
  // order of "id"; sorting them by it again would change nothing.
  if (!rows.empty()) resetPersonRowMap(allPersons);
}

void ZQFernlowController::resetPersonRowMap(bool numbered) {
  personRows_.clear();
  if (sortedPersonRecords_) personRows_.reset(*sortedPersonRecords_, gedcomRecords_, numbered);
}

void ZQFernlowController::renumberPersonRows() {
  if (sortedPersonRecords_) ZQPersonRowIndex::renumber(*sortedPersonRecords_);
}

void ZQFernlowController::reversePersons() {
  if (sortedPersonRecords_) std::reverse(sortedPersonRecords_->begin(), sortedPersonRecords_->end());
}

int32_t ZQFernlowController::numberOfRowsInTableView() const {
  return sortedPersonRecords_ ? static_cast<int32_t>(sortedPersonRecords_->size()) : 0;
}

const ZQGedcomIndiRecord* ZQFernlowController::personAtRow(int32_t row) const {
  if (row < 0 || row >= numberOfRowsInTableView()) return nullptr;
  return (*sortedPersonRecords_)[static_cast<size_t>(row)];
}

int32_t ZQFernlowController::rowOfPerson(ZQTextView key) const {
  return personRows_.rowOf(key);
}

const ZQText* ZQFernlowController::tableViewObjectValueForTableColumn(const ZQText& column, int32_t row) const {
  if (!gedcomRecords_) return nullptr;
  const ZQGedcomIndiRecord* person = personAtRow(row);
  if (!person) return nullptr;
  const ZQIndiTableCells* cells = person->tableCells();
  if (column == kId) return cells ? cells->text(Cell::Key) : nullptr;
  if (const std::optional<Cell> cell = cellOfColumn(column)) return cells ? cells->text(*cell) : nullptr;
  return &kGlunk;
}

int32_t ZQFernlowController::tableCellOfColumn(const ZQText& column) {
  if (column == kId) return Cell::Key;
  const std::optional<Cell> cell = cellOfColumn(column);
  return cell ? *cell : -1;
}

ZQOptTextView ZQFernlowController::tableCellText(int32_t cell, int32_t row) const {
  if (!gedcomRecords_) return std::nullopt;
  const ZQGedcomIndiRecord* person = personAtRow(row);
  if (!person) return std::nullopt;
  if (cell < 0) return kGlunk;
  return textCell(*person, static_cast<Cell>(cell));
}

ZQTextColour ZQFernlowController::tableViewWillDisplayCell(const ZQText& column, int32_t row) const {
  if (column == kBirthYear || column == kDeathYear) return ZQTextColour::Black;
  const ZQGedcomIndiRecord* person = personAtRow(row);
  if (!person) return ZQTextColour::Black;
  if (column == kName) return validationColour(*person);
  if (column == kFather) return parentColour(*person, Cell::FatherRoot);
  if (column == kMother) return parentColour(*person, Cell::MotherRoot);
  return ZQTextColour::Black;
}

void ZQFernlowController::sortPersons(const ZQText& column) {
  if (!sortedPersonRecords_) return;
  std::vector<ZQGedcomIndiRecord*>& rows = *sortedPersonRecords_;
  // Comparing rows by their attributes would look each up again at every
  // comparison; each row's key is computed once instead, and a stable sort
  // by it gives exactly the order of comparePersons. Name orders are
  // expensive to compare; the sorter computes each person's name key once.
  if (column == kId) {
    std::vector<int32_t> numbers;
    numbers.reserve(rows.size());
    for (const ZQGedcomIndiRecord* person : rows) numbers.push_back(fileNumber(*person));
    stableSortByKeys(rows, numbers);
    return;
  }
  const std::optional<Cell> valueCell = valueCellOfColumn(column);
  if (column == kName || valueCell) {
    // A stable sort by value after a stable sort by name: value, then name,
    // then the order the rows stood in.
    ZQIndiSorter::sortByName(rows);
    if (!valueCell) return;
    stableSortByKeys(rows, valueRanks(rows, *valueCell));
    return;
  }
  std::stable_sort(rows.begin(), rows.end(), [&column](const ZQGedcomIndiRecord* a, const ZQGedcomIndiRecord* b) {
    return comparePersons(a, b, column) < 0;
  });
}

void ZQFernlowController::tableViewDidClickTableColumn(const ZQText& column) {
  if (column == kFather || column == kMother) return;
  ZQTablePort& table = *views_.personTable;
  ZQOptText selectedKey;
  if (const ZQGedcomIndiRecord* selected = personAtRow(table.selectedRow())) selectedKey = selected->key();

  if (lastCol_ && *lastCol_ == column) {
    sortAscending_ = !sortAscending_;
    reversePersons();
  } else {
    sortAscending_ = true;
    if (lastCol_) table.setIndicatorImage(std::nullopt, *lastCol_);
    lastCol_ = column;
    table.setHighlightedTableColumn(column);
    sortPersons(column);
  }
  renumberPersonRows();
  if (selectedKey) selectPerson(*selectedKey, true, false);
  table.setIndicatorImage(ZQText(sortAscending_ ? u"NSAscendingSortIndicator" : u"NSDescendingSortIndicator"), column);
  table.reloadData();
}
