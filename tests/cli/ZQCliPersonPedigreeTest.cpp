// fernlow-cli person and pedigree end to end, and keys with or without
// their at-signs in every command that takes one.

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

// Ada has a note in two lines, a source, a value with a TAB, a husband
// without a record; her father's father is also his own grandson's son.
const std::string kPersonFile = fixture("cli-person.ged");

}  // namespace

TEST(ZQCliPersonPedigree, PersonPrintsEverySection) {
  const CliRun run = runCli({"person", kPersonFile, "@I1@"});
  EXPECT_EQ(run.status, 0);
  // The whole page is compared, so the order of the sections counts too. An event line has ten
  // fields, empty ones included: the value is the fifth and the line number in the file the last,
  // 7 for BIRT. A TAB or line end inside a value is written as \x09 or \x0a, which keeps the
  // fields and lines countable.
  EXPECT_EQ(run.out,
            "Person\n@I1@\tAda /Byron/\tF\n"
            "Other names\nAda /King/\n"
            "Events\n"
            "BIRT\tBirth\t10 DEC 1815\tLondon, England\t\t\t\t\t\t7\n"
            "OCCU\tOccupation\t\t\tTab\\x09here\t\t\t\t\t10\n"
            "Notes\nWrote the first\\x0aprogram\n"
            "Sources\n@S1@\tLetters\tp. 3\n"
            "Parents\nfamily\t@F1@\tbirth\n"
            "father\t@I2@\tByron, George\t1788\t1824\n"
            "mother\t@I3@\tMilbanke, Anne\t\t\n"
            "Families\nfamily\t@F2@\t\n"
            "spouse\t@I9@\t(missing)\n"
            "marriage\t8 JUL 1835\t\n"
            "child\t@I4@\tKing, Byron\t1836\t\n");
}

TEST(ZQCliPersonPedigree, PersonJsonParses) {
  // The key is given bare here, yet the page must show it with its at-signs.
  const CliRun run = runCli({"person", kPersonFile, "I1", "--json"});
  EXPECT_EQ(run.status, 0);
  const nlohmann::json page = nlohmann::json::parse(run.out);
  EXPECT_EQ(page["key"], "@I1@");
  EXPECT_EQ(page["name"], "Ada /Byron/");
  EXPECT_EQ(page["sex"], "F");
  // Stops the test before the indexing below could reach past the end of the array.
  ASSERT_EQ(page["events"].size(), 2u);
  EXPECT_EQ(page["events"][0]["tag"], "BIRT");
  EXPECT_EQ(page["events"][0]["label"], "Birth");
  EXPECT_EQ(page["events"][0]["place"], "London, England");
  EXPECT_EQ(page["events"][0]["line"], 7);
  // JSON carries the real TAB, and the real line end in the note below, where the text form shows
  // escapes.
  EXPECT_EQ(page["events"][1]["value"], "Tab\there");
  EXPECT_EQ(page["notes"][0]["text"], "Wrote the first\nprogram");
  EXPECT_EQ(page["sources"][0]["key"], "@S1@");
  EXPECT_EQ(page["sources"][0]["title"], "Letters");
  const nlohmann::json& parents = page["parents"][0];
  EXPECT_EQ(parents["family"], "@F1@");
  EXPECT_EQ(parents["father"]["key"], "@I2@");
  EXPECT_EQ(parents["mother"]["name"], "Milbanke, Anne");
  // empty() is true for null as well as for an empty array, so this accepts either.
  EXPECT_TRUE(parents["siblings"].empty());
  EXPECT_EQ(parents["pedigree"], "birth");
  const nlohmann::json& family = page["families"][0];
  EXPECT_EQ(family["spouse"]["key"], "@I9@");
  // A person without a record keeps the key that the family names; the name is null and the
  // missing flag tells this apart from a record without a name.
  EXPECT_TRUE(family["spouse"]["name"].is_null());
  EXPECT_EQ(family["spouse"]["missing"], true);
  EXPECT_EQ(family["marriage"]["date"], "8 JUL 1835");
  EXPECT_TRUE(family["marriage"]["place"].is_null());
  EXPECT_EQ(family["children"][0]["key"], "@I4@");

  // A child whose father has no record; a mother without parents.
  const nlohmann::json child = nlohmann::json::parse(runCli({"person", kPersonFile, "I4", "--json"}).out);
  EXPECT_TRUE(child["families"].empty());
  EXPECT_EQ(child["parents"][0]["father"]["missing"], true);
  EXPECT_EQ(child["parents"][0]["mother"]["key"], "@I1@");
  const nlohmann::json mother = nlohmann::json::parse(runCli({"person", kPersonFile, "I3", "--json"}).out);
  EXPECT_TRUE(mother["parents"].empty());
  // A family without a marriage has null for the whole object, while Ada's marriage above is an
  // object in which just the place is null.
  EXPECT_TRUE(mother["families"][0]["marriage"].is_null());
  EXPECT_TRUE(mother["notes"].empty());
}

TEST(ZQCliPersonPedigree, PedigreeListsAncestorsInOrder) {
  struct Case {
    std::vector<std::string> options;
    const char* out;
  };
  // The father of number n has number 2n and the mother 2n + 1, so 8 is the father of 4. That is
  // @I2@ again, already listed as 2: the line is marked as a repeat and his ancestors are not
  // listed a second time. Otherwise @I5@ would follow as 16, @I2@ as 32, and so on round the loop.
  // A limit of 2 generations leaves numbers 1 to 3, a limit of 1 the person alone.
  const Case cases[] = {
      {{}, "1\t@I1@\tByron, Ada\t1815\t\n2\t@I2@\tByron, George\t1788\t1824\n3\t@I3@\tMilbanke, Anne\t\t\n"
           "4\t@I5@\tByron, Jack\t\t\n8\t@I2@\tByron, George\t1788\t1824\trepeat\n"},
      {{"--generations", "2"}, "1\t@I1@\tByron, Ada\t1815\t\n2\t@I2@\tByron, George\t1788\t1824\n"
                               "3\t@I3@\tMilbanke, Anne\t\t\n"},
      {{"--generations=1"}, "1\t@I1@\tByron, Ada\t1815\t\n"},
  };
  for (const Case& c : cases) {
    // The default case has no options, so there is no first one to name.
    SCOPED_TRACE(c.options.empty() ? "default" : c.options[0]);
    std::vector<std::string> args = {"pedigree", kPersonFile, "I1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(ZQCliPersonPedigree, PedigreeJsonParses) {
  const CliRun run = runCli({"pedigree", kPersonFile, "@I1@", "--json", "--generations", "10"});
  EXPECT_EQ(run.status, 0);
  const nlohmann::json chart = nlohmann::json::parse(run.out);
  EXPECT_EQ(chart["key"], "@I1@");
  // This is the limit asked for, not the depth reached: the chart ends at number 8, three steps
  // above Ada.
  EXPECT_EQ(chart["generations"], 10);
  const nlohmann::json& ancestors = chart["ancestors"];
  ASSERT_EQ(ancestors.size(), 5u);
  EXPECT_EQ(ancestors[3]["number"], 4);
  // Generations count from 0 at the person: number 1 is in 0, numbers 2 and 3 in 1, and 4 to 7 in
  // 2.
  EXPECT_EQ(ancestors[3]["generation"], 2);
  EXPECT_EQ(ancestors[4]["key"], "@I2@");
  EXPECT_EQ(ancestors[4]["repeat"], true);
  // Index 2 is number 3, the mother, whose year is an empty field in the text form.
  EXPECT_TRUE(ancestors[2]["birth_year"].is_null());
}

TEST(ZQCliPersonPedigree, BadArgumentsAreUsageErrors) {
  // The number of generations may not be absent, 0, 1001 or followed by other characters: 2x is
  // not read as 2. The last two cases lack the key and ask for a form that person does not offer.
  const std::vector<std::string> cases[] = {
      {"pedigree", kPersonFile, "I1", "--generations"},
      {"pedigree", kPersonFile, "I1", "--generations", "0"},
      {"pedigree", kPersonFile, "I1", "--generations", "1001"},
      {"pedigree", kPersonFile, "I1", "--generations=2x"},
      {"pedigree", kPersonFile},
      {"person", kPersonFile, "I1", "--xml"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, 2);
    // Nothing may be printed before the arguments are found wrong.
    EXPECT_EQ(run.out, "");
  }
}

TEST(ZQCliPersonPedigree, EveryCommandTakesKeysWithOrWithoutAtSigns) {
  // @I2@ suits all five commands: he has a record, and the family command finds something to print
  // for him.
  for (const char* command : {"record", "family", "outline", "person", "pedigree"}) {
    SCOPED_TRACE(command);
    const CliRun bare = runCli({command, kPersonFile, "I2"});
    const CliRun full = runCli({command, kPersonFile, "@I2@"});
    EXPECT_EQ(bare.status, 0);
    // Two empty outputs would also be equal, so the comparison below needs this to mean anything.
    EXPECT_FALSE(bare.out.empty());
    EXPECT_EQ(bare.out, full.out);
    // F1 does exist in the file, but as a family, so the commands that want a person must refuse
    // it like an unknown key.
    for (const char* unknown : {"I77", "@I77@", "F1"}) {
      const CliRun missing = runCli({command, kPersonFile, unknown});
      // The string_view makes == compare the characters; between two const char pointers it would
      // compare addresses.
      if (std::string_view(command) == "record" && std::string_view(unknown) == "F1") {
        EXPECT_EQ(missing.status, 0);  // a family is a record
        continue;
      }
      EXPECT_EQ(missing.status, 1) << unknown;
      EXPECT_EQ(missing.out, "");
    }
  }
}
