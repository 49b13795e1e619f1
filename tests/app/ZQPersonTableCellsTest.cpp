// The table's values kept on the person: they answer as the person's
// attributes, the parents' roots are those of the parents' records, and a
// key that several persons share finds the last of their rows.

#include <gtest/gtest.h>

#include "ZQViewerFixture.h"

namespace {

const ZQNode* nodeOf(const ZQAttributeValue* value) {
  const ZQNodeRef* node = value ? std::get_if<ZQNodeRef>(value) : nullptr;
  return node ? node->get() : nullptr;
}

// The last row whose person has the key, or -1: what the row lookup must give.
int32_t lastRowWithKey(ZQFernlowController& controller, ZQTextView key) {
  int32_t last = -1;
  for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row)
    if (controller.personAtRow(row)->rootKey() == key) last = row;
  return last;
}

}  // namespace

TEST(ZQPersonTableCells, AnswerAsAttributes) {
  ZQOpenViewer open;
  const ZQGedcomRecordSet& records = *open.controller().gedcomRecords();
  ZQGedcomIndiRecord* anne = records.indiRecords()[2];
  const ZQGedcomIndiRecord* john = records.indiWithKey(u"@I1@");
  ASSERT_NE(anne, nullptr);
  ASSERT_NE(john, nullptr);
  EXPECT_EQ(std::get<ZQText>(*anne->attributeForKey(ZQText(u"name"))), u"Smith, Anne");
  EXPECT_EQ(std::get<ZQText>(*anne->attributeForKey(ZQText(u"father"))), u"Smith, John");
  EXPECT_EQ(nodeOf(anne->attributeForKey(ZQText(u"fatherRoot"))), john->root().get());
  EXPECT_TRUE(std::holds_alternative<ZQNothing>(*john->attributeForKey(ZQText(u"motherRoot"))));
  // Other keys stay in the map; a root set by hand replaces the parent's.
  anne->setAttribute(ZQText(u"x"), ZQText(u"other"));
  EXPECT_EQ(std::get<ZQText>(*anne->attributeForKey(ZQText(u"other"))), u"x");
  anne->setAttribute(ZQNothing{}, ZQText(u"fatherRoot"));
  EXPECT_TRUE(std::holds_alternative<ZQNothing>(*anne->attributeForKey(ZQText(u"fatherRoot"))));
  EXPECT_EQ(nodeOf(anne->attributeForKey(ZQText(u"motherRoot"))), records.indiWithKey(u"@I2@")->root().get());
  EXPECT_EQ(anne->attributeForKey(ZQText(u"nosuch")), nullptr);
}

// A loaded file lists each key once, but the rows may be given any list:
// here a person twice, and another record under a key of the file.
TEST(ZQPersonTableCells, SharedKeyFindsItsLastRow) {
  ZQOpenViewer open;
  ZQFernlowController& controller = open.controller();
  const std::vector<ZQGedcomIndiRecord*>& persons = controller.gedcomRecords()->indiRecords();
  const std::vector<ZQTextView> lines = {u"0 @I1@ INDI", u"1 NAME Abel /Zorn/"};
  std::optional<ZQGedcomRecordList> other = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
  ASSERT_TRUE(other && other->size() == 1);
  auto* twin = dynamic_cast<ZQGedcomIndiRecord*>(other->front().get());
  ASSERT_NE(twin, nullptr);
  const std::vector<ZQGedcomIndiRecord*> rows = {persons[0], persons[3], twin, persons[0], persons[6], persons[3]};
  controller.setupTableData(&rows);
  for (const char16_t* column : {u"", u"name", u"name", u"birthYear", u"id"}) {
    SCOPED_TRACE(toUtf8(column));
    if (*column) controller.tableViewDidClickTableColumn(column);
    for (const char16_t* key : {u"@I1@", u"@I4@", u"@I7@", u"@I2@"})
      EXPECT_EQ(controller.rowOfPerson(key), lastRowWithKey(controller, key)) << toUtf8(key);
  }
}

// Only the shown columns read their cells: a column named after another
// of the row's attributes shows "glunk" like any unknown column.
TEST(ZQPersonTableCells, OtherAttributesAreNotColumns) {
  ZQOpenViewer open(kFamilyFile, {u"id", u"key", u"fatherRoot", u"motherRoot", u"name"});
  for (const char16_t* column : {u"key", u"fatherRoot", u"motherRoot"}) {
    SCOPED_TRACE(toUtf8(column));
    const ZQText* cell = open.controller().tableViewObjectValueForTableColumn(column, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(toUtf8(*cell), "glunk");
  }
  EXPECT_EQ(toUtf8(*open.controller().tableViewObjectValueForTableColumn(u"id", 2)), "I3");
}

// A row's parent cells are the parents' own name cells where the parents
// are rows of the same table; a parent outside it (here a table of Anne
// alone, then of Anne and her mother) is named all the same, and a name
// given by hand to a parent of the same table is not taken for the cell.
TEST(ZQPersonTableCells, ParentsOutsideTheTableAreNamedAllTheSame) {
  ZQOpenViewer open;
  ZQFernlowController& controller = open.controller();
  const std::vector<ZQGedcomIndiRecord*>& persons = controller.gedcomRecords()->indiRecords();
  ZQGedcomIndiRecord* anne = persons[2];
  ZQGedcomIndiRecord* mary = persons[1];
  auto cells = [&] {
    std::string text;
    for (const char16_t* column : {u"name", u"father", u"mother"}) {
      const ZQText* cell = controller.tableViewObjectValueForTableColumn(column, 0);
      text += (cell ? toUtf8(*cell) : "_") + "|";
    }
    return text;
  };
  const std::vector<ZQGedcomIndiRecord*> anneAlone = {anne};
  controller.setupTableData(&anneAlone);
  EXPECT_EQ(cells(), "Smith, Anne|Smith, John|Jones, Mary|");
  EXPECT_EQ(std::get<ZQText>(*anne->attributeForKey(ZQText(u"mother"))), u"Jones, Mary");

  const std::vector<ZQGedcomIndiRecord*> anneAndMary = {anne, mary};
  controller.setupTableData(&anneAndMary);
  EXPECT_EQ(cells(), "Smith, Anne|Smith, John|Jones, Mary|");
  mary->setAttribute(ZQText(u"by hand"), ZQText(u"name"));
  EXPECT_EQ(cells(), "Smith, Anne|Smith, John|Jones, Mary|");
  EXPECT_EQ(toUtf8(*controller.tableViewObjectValueForTableColumn(u"name", 1)), "by hand");
}

// A row's cells belong to its person, not to the table that wrote them: a
// new table of other persons leaves the others' cells readable, views and
// all, with the texts the first table composed for them.
TEST(ZQPersonTableCells, RowsOutliveTheTableThatWroteThem) {
  ZQOpenViewer open;
  ZQFernlowController& controller = open.controller();
  const std::vector<ZQGedcomIndiRecord*>& persons = controller.gedcomRecords()->indiRecords();
  const std::vector<ZQGedcomIndiRecord*> anneAlone = {persons[2]};
  controller.setupTableData(&anneAlone);
  controller.setupTableData(nullptr);
  const ZQIndiTableCells* mary = persons[1]->tableCells();
  ASSERT_NE(mary, nullptr);
  std::string text;
  for (ZQIndiTableCells::Cell cell : {ZQIndiTableCells::Key, ZQIndiTableCells::Name, ZQIndiTableCells::BirthYear,
                                      ZQIndiTableCells::BirthPlace})
    text += u8opt(mary->view(cell)) + "|";
  EXPECT_EQ(text, "I2|Jones, Mary|1905|<absent>|");
  EXPECT_EQ(std::get<ZQText>(*persons[2]->attributeForKey(ZQText(u"mother"))), u"Jones, Mary");
}

// A person no table has written answers the table's keys only with what
// was set by hand, as views too.
TEST(ZQPersonTableCells, ValuesSetByHandWithoutATable) {
  const std::vector<ZQTextView> lines = {u"0 @I1@ INDI", u"1 NAME Abel /Zorn/", u"1 BIRT", u"2 DATE 1900"};
  std::optional<ZQGedcomRecordList> list = ZQGedcomRecord::gedcomRecordsFromStrings(&lines, nullptr);
  ASSERT_TRUE(list && list->size() == 1);
  auto* abel = dynamic_cast<ZQGedcomIndiRecord*>(list->front().get());
  ASSERT_NE(abel, nullptr);
  EXPECT_EQ(abel->attributeForKey(ZQText(u"name")), nullptr);
  abel->setAttribute(ZQText(u"by hand"), ZQText(u"name"));
  EXPECT_EQ(std::get<ZQText>(*abel->attributeForKey(ZQText(u"name"))), u"by hand");
  EXPECT_EQ(u8opt(abel->tableCells()->view(ZQIndiTableCells::Name)), "by hand");
  EXPECT_EQ(abel->attributeForKey(ZQText(u"birthYear")), nullptr);
  EXPECT_FALSE(abel->tableCells()->view(ZQIndiTableCells::BirthYear));
}
