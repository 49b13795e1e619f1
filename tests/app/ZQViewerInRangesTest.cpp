// The viewer fills the table's rows and Validate marks the persons of a
// large file in ranges side by side; rows and marks must be those of one
// pass, whatever the number of threads.

#include <fmt/format.h>

#include "ZQGedcomFamRecord.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQGedcomSpecification.h"
#include "ZQResources.h"
#include "TestSupport.h"
#include "ZQViewerFixture.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"

namespace {

// Families of four: the children's father and mother columns are filled,
// and every other family has a place whose summary is logged.
std::string families(int count) {
  std::string text = "0 HEAD\n";
  for (int f = 0; f < count; ++f) {
    fmt::format_to(std::back_inserter(text),
                   "0 @I{0}H@ INDI\n1 NAME Adam /Kos{0}/\n1 SEX M\n1 BIRT\n2 DATE 1870\n2 PLAC Boston, MA\n1 FAMS @F{0}@\n"
                   "0 @I{0}W@ INDI\n1 NAME Ewa /Lis{0}/\n1 SEX F\n1 DEAT\n2 DATE 1950\n2 PLAC {1}\n1 FAMS @F{0}@\n"
                   "0 @I{0}C@ INDI\n1 NAME Jan /Kos{0}/\n1 SEX M\n1 FAMC @F{0}@\n"
                   "0 @I{0}D@ INDI\n1 NAME Ola /Kos{0}/\n1 SEX F\n1 FAMC @F{0}@\n"
                   "0 @F{0}@ FAM\n1 HUSB @I{0}H@\n1 WIFE @I{0}W@\n1 CHIL @I{0}C@\n1 CHIL @I{0}D@\n",
                   f, f % 2 ? "Toronto, Ontario, Canada" : "Ely");
  }
  return text + "0 TRLR\n";
}

// Every cell of the table, row by row, then every line the opening logged.
std::vector<std::string> cells(const std::string& file, size_t threads) {
  ZQLogCapture log;
  ThreadLimitScope limit(threads);
  ZQOpenViewer open(file);
  std::vector<std::string> out;
  const ZQFernlowController& controller = open.controller();
  for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row) {
    for (const ZQText& column : ZQTablePort::standardColumns()) {
      const ZQText* value = controller.tableViewObjectValueForTableColumn(column, row);
      out.push_back(value ? toUtf8(*value) : "-");
    }
  }
  out.insert(out.end(), log.lines().begin(), log.lines().end());
  return out;
}

// Persons with good lines, a user tag, a misplaced tag and a misspelled one,
// in turn, so that every range meets every mark.
ZQText persons(int count) {
  std::string text = "0 HEAD\n";
  for (int n = 0; n < count; ++n) {
    fmt::format_to(std::back_inserter(text), "0 @I{}@ INDI\n1 NAME Jan /Nowak{}/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n", n,
                   n);
    if (n % 4 == 1) text += "1 _MILT served\n2 DATE 1918\n";
    if (n % 4 == 2) text += "1 DEAT\n2 FAMC @F1@\n";
    if (n % 4 == 3) text += "1 BIRTH\n";
  }
  return fromUtf8(text + "0 TRLR\n");
}

// Every person line with its mark, in file order.
std::vector<std::string> marks(size_t threads) {
  ZQLogCapture log;
  const ZQText text = persons(5000);
  ZQGedcomRecordSet set(ZQTextView(text), nullptr);
  auto rules = ZQGedcomSpecification::initFromFile(ZQResources::pathForResource(u"Gedcom5.5", u"spec"));
  EXPECT_NE(rules, nullptr);
  ThreadLimitScope limit(threads);
  if (rules) rules->validateIndiRecords(&set);
  std::vector<std::string> listing;
  for (const ZQGedcomIndiRecord* person : set.indiRecords()) {
    std::vector<const ZQNode*> pending{person->root().get()};
    while (!pending.empty()) {
      const ZQNode* line = pending.back();
      pending.pop_back();
      const ZQAttributeValue* code = line->attributeForKey(u"validcode");
      listing.push_back(toUtf8(line->description()) + " = " + (code ? toUtf8(attributeText(*code)) : "none"));
      if (const ZQNodeList* children = line->children())
        for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(child->get());
    }
  }
  return listing;
}

}  // namespace

TEST(ZQValidationInRanges, MarksAsOnePassDoes) {
  const std::vector<std::string> single = marks(1);
  ASSERT_GT(single.size(), 25000u);
  for (size_t threads : {2, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_TRUE(marks(threads) == single);
  }
  // The file has every mark, so the comparison covers them all.
  for (const char* code : {" = good", " = bad", " = badchild"})
    EXPECT_TRUE(std::any_of(single.begin(), single.end(),
                            [code](const std::string& line) { return line.ends_with(code); }))
        << code;
}

TEST(ZQTableInRanges, RowsAsOnePassFillsThem) {
  const std::string file = families(1000);
  const std::vector<std::string> single = cells(file, 1);
  ASSERT_GT(single.size(), 4000 * ZQTablePort::standardColumns().size() + 1000);
  for (size_t threads : {3, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_TRUE(cells(file, threads) == single);
  }
}

// The cells a row keeps as views (of the record's own texts, or of the
// texts its range composed) read as the values the person's own accessors
// give, in every range, also where a name outgrows the blocks its range's
// texts are kept in.
TEST(ZQTableInRanges, ViewsAreThePersonsOwnValues) {
  const std::string longName(5000, 'n');
  std::string file = families(1000);
  file.resize(file.size() - std::string_view("0 TRLR\n").size());
  file += "0 @Ilong@ INDI\n1 NAME " + longName + " /" + longName +
                           "/\n1 BIRT\n2 DATE 1 MAR 1801\n2 PLAC " + longName + ", Ely\n0 TRLR\n";
  ZQLogCapture log;
  ThreadLimitScope limit(8);
  ZQOpenViewer open(file);
  const ZQFernlowController& controller = open.controller();
  const ZQGedcomRecordSet& records = *controller.gedcomRecords();
  ASSERT_EQ(controller.numberOfRowsInTableView(), 4001);
  const auto nameOf = [](const ZQGedcomIndiRecord* person) {
    return person ? person->nameSurnameFirst(true, false, 64) : std::nullopt;
  };
  for (int32_t row = 0; row < controller.numberOfRowsInTableView(); ++row) {
    const ZQGedcomIndiRecord* person = controller.personAtRow(row);
    ASSERT_NE(person, nullptr);
    const ZQGedcomFamRecord* natal = records.natalFamilyOfIndi(person);
    const ZQText key(*person->key());
    const std::vector<std::pair<const char16_t*, ZQOptText>> expected = {
        {u"id", key.substr(1, key.size() - 2)},
        {u"name", nameOf(person)},
        {u"birthYear", person->birthYear()},
        {u"birthPlace", person->birthPlace()},
        {u"deathYear", person->deathYear()},
        {u"deathPlace", person->deathPlace()},
        {u"father", natal ? nameOf(records.husbandOfFam(natal)) : std::nullopt},
        {u"mother", natal ? nameOf(records.wifeOfFam(natal)) : std::nullopt},
    };
    for (const auto& [column, value] : expected) {
      const ZQOptTextView cell = controller.tableCellText(ZQFernlowController::tableCellOfColumn(column), row);
      ASSERT_EQ(cell.has_value(), value.has_value()) << toUtf8(column) << " of row " << row;
      if (value) {
        ASSERT_TRUE(*cell == *value) << toUtf8(column) << " of row " << row;
      }
    }
  }
}
