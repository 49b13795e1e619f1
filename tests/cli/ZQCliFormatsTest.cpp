// fernlow-cli table and search in their three formats, and search's exit status.

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Escapes are not undone: a cell holding \x09 keeps those four characters. Empty text gives no
// rows, an empty line one row with one empty cell.
Rows tsvRows(const std::string& text) {
  Rows rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string>& row = rows.emplace_back();
    size_t start = 0;
    // Two TABs in a row give an empty cell, so columns without a value keep their place.
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      row.push_back(line.substr(start, tab - start));
    // What follows the last TAB is a cell even when empty: "I1\t" gives "I1" and "".
    row.push_back(line.substr(start));
  }
  return rows;
}

// RFC 4180: records end with CRLF; a quoted field may hold commas, quotes
// (doubled) and line ends. Fails the test on anything else.
Rows csvRows(const std::string& text) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        // Within quotes a comma, CR or LF is part of the value and ends nothing.
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        // Steps over the second quote of the pair, which would otherwise be taken for the closing
        // one: ""Jack"" inside a quoted field gives "Jack" with one quote on each side.
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && field.empty()) {
      // Only a quote at the start of a field opens quoting; one after other characters falls
      // through to the last branch and fails the test.
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      // A moved-from string has an unspecified value, so it is cleared before the next field is
      // gathered in it.
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // No comma follows the last field of a record, so the CRLF closes the field as well as the
      // row.
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      // EXPECT does not stop the parse: the character is kept and the rows after it are still
      // compared.
      EXPECT_TRUE(c != '"' && c != '\r' && c != '\n') << "bare " << int(c) << " at " << i;
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && row.empty() && !quoted) << "the last record has no CRLF";
  return rows;
}

// Each object's values in the order of the header; null becomes "".
Rows jsonRows(const std::string& text, const std::vector<std::string>& header) {
  Rows rows;
  const nlohmann::json array = nlohmann::json::parse(text);
  EXPECT_TRUE(array.is_array());
  for (const nlohmann::json& object : array) {
    // Catches a key too many; a key too few makes at() throw below, which also fails the test.
    EXPECT_EQ(object.size(), header.size());
    std::vector<std::string>& row = rows.emplace_back();
    // nlohmann::json keeps an object's keys sorted, not in the order written, so the header gives
    // the order and the order in the output goes unchecked. A value that is neither null nor a
    // string throws, so years must be written as strings.
    for (const std::string& name : header)
      row.push_back(object.at(name).is_null() ? std::string() : object.at(name).get<std::string>());
  }
  return rows;
}

// The arguments are taken by value because each run replaces or extends the last option. The TSV
// run without a header is the reference for the other three.
void expectSameRowsInEveryFormat(std::vector<std::string> args, const std::vector<std::string>& header) {
  const CliRun tsv = runCli(args);
  args.push_back("--header");
  const CliRun withHeader = runCli(args);
  args.back() = "--format=csv";
  const CliRun csv = runCli(args);
  // CSV was asked for as one word with an equals sign, JSON as two words, so both spellings are
  // exercised.
  args.back() = "--format";
  args.push_back("json");
  const CliRun json = runCli(args);

  const Rows rows = tsvRows(tsv.out);
  // Without this, a command that prints nothing could pass with nothing compared.
  ASSERT_FALSE(rows.empty());
  Rows expectedWithHeader = rows;
  expectedWithHeader.insert(expectedWithHeader.begin(), header);
  EXPECT_EQ(tsvRows(withHeader.out), expectedWithHeader);
  // The TSV cells are compared as printed, so this holds only for values that TSV writes without
  // escapes.
  EXPECT_EQ(csvRows(csv.out), expectedWithHeader);
  EXPECT_EQ(jsonRows(json.out, header), rows);
  // The format must not change the exit status; whether that status is the right one is left to
  // the caller's other checks.
  for (const CliRun* run : {&tsv, &withHeader, &csv, &json}) EXPECT_EQ(run->status, tsv.status);
}

}  // namespace

TEST(ZQCliFormats, TableHoldsTheSameRowsInEveryFormat) {
  const std::string file = fixture("cli-formats.ged");
  const std::vector<std::string> columns = {"id",        "name",       "birthYear", "birthPlace",
                                            "deathYear", "deathPlace", "father",    "mother"};
  {
    SCOPED_TRACE("file order");
    expectSameRowsInEveryFormat({"table", file}, columns);
  }
  {
    SCOPED_TRACE("sorted by name, validated");
    std::vector<std::string> validated = columns;
    // Validation adds its colour columns after the usual eight, in this order.
    for (const char* colour : {"nameColour", "fatherColour", "motherColour"}) validated.push_back(colour);
    expectSameRowsInEveryFormat({"table", file, "--click", "name", "--validate"}, validated);
  }
  {
    SCOPED_TRACE("the shared sample");
    expectSameRowsInEveryFormat({"table", fixture("cli-family.ged")}, columns);
  }
}

TEST(ZQCliFormats, CsvQuotesAndJsonKeepsValues) {
  const std::string file = fixture("cli-formats.ged");
  const CliRun csv = runCli({"table", file, "--format", "csv"});
  // The name is quoted for its comma and its quotes, the mother for her comma, and Illinois stays
  // bare. The four commas after Illinois leave death year, death place and father empty. The
  // leading CRLF shows that the record starts a line.
  EXPECT_NE(csv.out.find("\r\nI1,\"Smith, John \"\"Jack\"\"\",1900,Illinois,,,,\"Dupré, Amélie\"\r\n"),
            std::string::npos)
      << csv.out;

  const nlohmann::json json = nlohmann::json::parse(runCli({"table", file, "--format", "json"}).out);
  // An ASSERT, since operator[] on a const array does not check the index used below.
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json[0]["name"], "Smith, John \"Jack\"");
  EXPECT_EQ(json[0]["deathYear"], nullptr);
  EXPECT_EQ(json[1]["deathPlace"], "France");
  EXPECT_EQ(json[2]["name"], nullptr);  // no NAME line
}

TEST(ZQCliFormats, SearchFormatsAndExitStatus) {
  const std::string file = fixture("cli-family.ged");
  expectSameRowsInEveryFormat({"search", file, "J /Smth/"}, {"key", "name"});

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // A search with hits exits with 0, one without hits with 1. Even then the header line or the
  // empty JSON array is written, so a reader of the output still gets a well-formed table.
  const Case cases[] = {
      {{"search", file, "J /Smth/"}, 0, "@I1@\tSmith, John\n@I6@\tSmyth, Jon Henry\n"},
      {{"search", file, "Nobody /Xyzzy/"}, 1, ""},
      {{"search", file, "Nobody /Xyzzy/", "--header"}, 1, "key\tname\n"},
      {{"search", file, "Nobody /Xyzzy/", "--format", "csv"}, 1, "key,name\r\n"},
      {{"search", file, "Nobody /Xyzzy/", "--format", "json"}, 1, "[]\n"},
      {{"search", file, "Mary"}, 1, ""},  // the name search needs a slashed surname
  };
  for (const Case& c : cases) {
    // Only some cases have an option after the name, so args[3] is read only when it exists.
    SCOPED_TRACE(c.args[2] + (c.args.size() > 3 ? " " + c.args[3] : ""));
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(ZQCliFormats, BadFormatsAreUsageErrors) {
  const std::string file = fixture("cli-family.ged");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Format names are case-sensitive, as TSV shows. An option in last place has no value to take
  // and gets a message of its own.
  const Case cases[] = {
      {{"table", file, "--format", "xml"}, "fernlow-cli: unknown format xml: use tsv, csv or json\n"},
      {{"search", file, "A /B/", "--format=TSV"}, "fernlow-cli: unknown format TSV: use tsv, csv or json\n"},
      {{"table", file, "--format"}, "fernlow-cli: --format needs a format: tsv, csv or json\n"},
      {{"table", file, "--click"}, "fernlow-cli: --click needs a column\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const CliRun run = runCli(c.args);
    // Status 2 keeps a wrong command line apart from the 1 of a search without hits.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the start is compared, so more text may follow the message.
    EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
  }
  // An unreadable file is a failure, not an empty search.
  EXPECT_EQ(runCli({"search", "/nonexistent.ged", "A /B/", "--format", "json"}).out, "");
}

TEST(ZQCliFormats, VersionNamesTheProjectVersion) {
  const CliRun run = runCli({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("fernlow-cli ") + FERNLOW_VERSION + "\n");
}
