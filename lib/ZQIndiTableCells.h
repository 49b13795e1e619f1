#pragma once
// The person table's values of one person, which the viewer writes for
// every person when a file opens: the record's attributes "id", "key",
// "name", "birthYear", "birthPlace", "deathYear", "deathPlace", "father",
// "fatherRoot", "mother" and "motherRoot", kept as plain fields rather than
// as map entries, and read as views without hashing a key or visiting a
// variant. The table takes a row's cells from a pool of its range of rows
// (ZQIndiTableCellsPool): a row is no allocation of its own. A text the
// record holds as it is shown (the key, a place) is a view of the record's
// own text; only a text the row composes (the display name, a year) is a
// copy, in the pool. A caller that wants a cell as a ZQText of its own
// (text()) gets copies of the row's texts, made the first time one is asked
// for.
//
// What the row only repeats, it does not store: "father" and "mother" are
// the parents' own "name" cells, read from them, and "fatherRoot" and
// "motherRoot" the parents' root nodes, their trees built only when one is
// first asked for. Where a parent's cells are not of the same table
// (setTable), or its name was set by hand, the row copies the parents'
// display names once: at keepParentNames, or when the change is found.
//
// The attributes answer as before (value(), set()): a value is made as an
// attribute only when one is asked for that way, and a value set that way
// replaces the cell's own. Rows are written on several threads at once, each
// its own; reading is safe from any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "ZQAttributes.h"
#include "platform/ZQText.h"

class ZQGedcomIndiRecord;
class ZQIndiTableCellsPool;

class ZQIndiTableCells {
 public:
  enum Cell { Id, Key, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, FatherRoot, Father, MotherRoot, Mother, Count };

  // The cell stored under an attribute key, or none for any other key.
  static std::optional<Cell> cellOfKey(ZQTextView key);

  // Every row belongs to a pool (ZQIndiTableCellsPool); freeing a row
  // gives back its share of the pool.
  struct Release {
    void operator()(ZQIndiTableCells* cells) const;
  };
  using Owner = std::unique_ptr<ZQIndiTableCells, Release>;
  // A row in a pool of its own.
  static Owner make();

  ~ZQIndiTableCells() = default;
  ZQIndiTableCells(const ZQIndiTableCells&) = delete;
  ZQIndiTableCells& operator=(const ZQIndiTableCells&) = delete;

  // The text cells, Key to DeathPlace in order.
  static constexpr size_t kTextCells = DeathPlace - Key + 1;
  using Texts = std::array<ZQOptTextView, kTextCells>;

  // The table's own writing, once per row. The number is "id". Each text
  // cell holds its text, or the nothing marker for none: the key and the
  // places as the views given, whose texts must live as long as the row
  // (the record's own do), the others as copies taken from `pool`.
  void setNumber(int32_t number);
  void setTexts(const Texts& texts, ZQIndiTableCellsPool& pool);
  // The parents, either of them null: the nothing marker stands then.
  void setParents(const ZQGedcomIndiRecord* father, const ZQGedcomIndiRecord* mother);
  // The table the row belongs to: a number that each new table takes anew.
  void setTable(uint32_t table) { table_ = table; }
  uint32_t table() const { return table_; }
  // Once every row of the table has its cells: copies the parents' display
  // names if a parent's name cell is not of the same table.
  void keepParentNames();

  // The text in a cell, or absent for the nothing marker, no value or a
  // value of another kind. Valid while the row (and a parent's row) is.
  ZQOptTextView view(Cell cell) const;
  // The same as a text of its own, or null.
  const ZQText* text(Cell cell) const;
  // "id", or 0 when it holds no number.
  int32_t number() const;
  // The root node in "fatherRoot" or "motherRoot", or null.
  const ZQNode* parentRoot(Cell cell) const;
  // The parent whose own root "fatherRoot" or "motherRoot" holds, so that a
  // caller can read the record without building its tree; null when the
  // cell holds no parent or a value set by hand.
  const ZQGedcomIndiRecord* parentOfRoot(Cell cell) const;

  // The cell as an attribute value, or null when none was set.
  const ZQAttributeValue* value(Cell cell) const;
  void set(Cell cell, ZQAttributeValue value);

  // The row the table shows the person in (the table's own number, not an
  // attribute), or -1.
  int32_t row() const { return row_; }
  void setRow(int32_t row) { row_ = row; }

 private:
  // How a cell holds its value: not at all, as the nothing marker, in the
  // fields below, or as an attribute value set by hand.
  enum class Held : uint8_t { Unset, Nothing, Own, Attribute };
  // Two bits a cell, in held_.
  Held held(Cell cell) const { return static_cast<Held>((held_ >> (2 * cell)) & 3u); }
  void setHeld(Cell cell, Held how) {
    held_ = (held_ & ~(3u << (2 * cell))) | (static_cast<uint32_t>(how) << (2 * cell));
  }

  const ZQGedcomIndiRecord* parent(Cell cell) const { return cell == Father || cell == FatherRoot ? father_ : mother_; }
  // Whether "father" or "mother" is the parent's name cell as the table wrote it.
  bool readsParentCells(Cell cell) const;
  ZQTextView ownText(Cell cell) const;
  // What few rows need, made for a row the first time one of them is asked
  // for and kept by the row's pool: the attribute values of every cell (at the first value() or
  // set()), the parents' display names where they are not read from the
  // parents' cells ([0] the father's, [1] the mother's; absent for none),
  // and copies of the row's own texts (at the first text()).
  struct Lazy {
    std::once_flag attributesMade;
    std::array<ZQAttributeValue, Count> attributes;
    std::once_flag parentNamesCopied;
    std::array<ZQOptText, 2> parentNames;
    std::once_flag shownTextsMade;
    std::array<ZQText, kTextCells> shownTexts;
  };
  Lazy& lazy() const;
  const std::array<ZQText, kTextCells>& shownTexts() const;
  const std::array<ZQOptText, 2>& parentNames() const;
  std::array<ZQAttributeValue, Count>& attributes() const;
  ZQAttributeValue attributeOf(Cell cell) const;

  uint32_t held_ = 0;
  int32_t number_ = 0;
  int32_t row_ = -1;
  uint32_t table_ = 0;
  // The key and the places as views ([0] the key, [1] the birth place, [2]
  // the death place); the display name and the years one after the other
  // in the pool, each ending where the next begins.
  std::array<const char16_t*, 3> viewed_{};
  const char16_t* composed_ = nullptr;
  std::array<uint32_t, 3> viewedSizes_{};
  std::array<uint32_t, 3> composedEnds_{};
  const ZQGedcomIndiRecord* father_ = nullptr;
  const ZQGedcomIndiRecord* mother_ = nullptr;
  ZQIndiTableCellsPool* pool_ = nullptr;

  // Rows are made only by their pools.
  friend class ZQIndiTableCellsPool;
  ZQIndiTableCells() = default;
};
