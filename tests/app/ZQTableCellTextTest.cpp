// The table's cells read as views (the fast path of fernlow-cli and the
// window) and as texts of their own give the same answer in every state a
// row can be in: cells of the table, a parent outside the table, values set
// by hand, a value of another kind, an empty key and no key at all.

#include <gtest/gtest.h>

#include "ZQViewerFixture.h"

namespace {

// Every cell of every row, both ways.
void expectSameCells(const ZQFernlowController& controller, const std::vector<ZQText>& columns) {
  for (int32_t row = -1; row <= controller.numberOfRowsInTableView(); ++row) {
    for (const ZQText& column : columns) {
      SCOPED_TRACE(toUtf8(column) + " of row " + std::to_string(row));
      const ZQText* text = controller.tableViewObjectValueForTableColumn(column, row);
      const ZQOptTextView view = controller.tableCellText(ZQFernlowController::tableCellOfColumn(column), row);
      ASSERT_EQ(text != nullptr, view.has_value());
      if (text) {
        EXPECT_EQ(u8(*text), u8(*view));
      }
    }
  }
}

const std::vector<ZQText> kColumns = {u"id",         u"name",      u"birthYear", u"birthPlace", u"deathYear",
                                      u"deathPlace", u"father",    u"mother",    u"key",        u"fatherRoot",
                                      u"glunk",      u""};

}  // namespace

TEST(ZQTableCellText, ViewsAnswerAsTexts) {
  ZQLogCapture quiet;  // the file's missing key is reported
  ZQOpenViewer open(std::string(kFamilyFile) + "0 @@ INDI\n1 NAME /Empty/\n0 INDI\n1 NAME No /Key/\n");
  ZQFernlowController& controller = open.controller();
  expectSameCells(controller, kColumns);

  const std::vector<ZQGedcomIndiRecord*>& persons = controller.gedcomRecords()->indiRecords();
  ZQGedcomIndiRecord* anne = persons[2];
  ZQGedcomIndiRecord* mary = persons[1];
  // A table of Anne alone: her parents are outside it.
  const std::vector<ZQGedcomIndiRecord*> anneAlone = {anne};
  controller.setupTableData(&anneAlone);
  expectSameCells(controller, kColumns);

  // Values set by hand, one of them no text at all.
  const std::vector<ZQGedcomIndiRecord*> anneAndMary = {anne, mary};
  controller.setupTableData(&anneAndMary);
  mary->setAttribute(ZQText(u"by hand"), ZQText(u"name"));
  anne->setAttribute(int32_t{7}, ZQText(u"birthPlace"));
  anne->setAttribute(ZQNothing{}, ZQText(u"deathPlace"));
  expectSameCells(controller, kColumns);
  EXPECT_FALSE(controller.tableCellText(ZQFernlowController::tableCellOfColumn(u"birthPlace"), 0));
  EXPECT_EQ(u8(*controller.tableCellText(ZQFernlowController::tableCellOfColumn(u"name"), 1)), "by hand");
}
