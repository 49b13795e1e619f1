// The problems list a load makes: every kind of finding once, with its
// line, key and message; links that are what GEDCOM allows give none.

#include <filesystem>
#include <string>
#include <vector>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"
#include "platform/ZQParallel.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Every line gets a newline, the last one too, and an empty string becomes a blank line. The index
// of a line in the list plus one is therefore its line number in the text, which is what the
// expected problems count on.
std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Lines rendered(const ZQProblemList& problems) {
  Lines out;
  for (const ZQProblem& p : problems.problems())
    out.push_back(std::to_string(p.line) + "|" + problemSeverityName(p.severity) + "|" + p.kind + "|" + p.key + "|" +
                  p.message);
  return out;
}

// The text is a named local declared before the set, so the view handed to the set stays valid for
// as long as the set exists. The findings are returned as strings of their own, because the errors
// object ends with this function.
Lines problemsOf(const Lines& gedcom) {
  const ZQLogCapture quiet;
  ZQGedcomErrors errors;
  const ZQText text = u16(joined(gedcom));
  const ZQGedcomRecordSet set(ZQTextView(text), &errors);
  return rendered(errors.problems());
}

}  // namespace

// Each case compares the complete list, so an extra finding or a changed order fails just as a
// missing one does. This is why persons in cases about something else carry a NAME line: without
// it a missing-name warning would join the expected problems.
TEST(ZQProblemList, EachKindOnceWithLineKeyAndMessage) {
  struct Case {
    const char* name;
    Lines gedcom;
    Lines problems;
  };
  const Case cases[] = {
      {"line syntax", {"0 HEAD", "0 @I1@ INDI", "1 NAME A /B/", "NAME x", "0 TRLR"},
       {"4|error|line-syntax|@I1@|line 4 is not a GEDCOM line (a level, an optional key, a tag of two or more "
        "characters and an optional value): \"NAME x\""}},
      {"level jump", {"0 @I1@ INDI", "1 NAME A /B/", "1 BIRT", "3 DATE 1900"},
       {"4|error|bad-level|@I1@|line 4: level 3 follows level 1; the line was left out"}},
      {"negative level", {"0 @I1@ INDI", "1 NAME A /B/", "-1 NAME x"},
       {"3|error|bad-level|@I1@|line 3: level -1 is below 0; the line was left out"}},
      {"line before the first record", {"1 NAME stray", "0 @I1@ INDI", "1 NAME A /B/"},
       {"1|warning|invalid-line||line 1 stands before the first record and was left out"}},
      {"lines before the first record", {"1 NAME stray", "", "2 DATE 1900", "0 @I1@ INDI", "1 NAME A /B/"},
       {"1|warning|invalid-line||lines 1 to 3 stand before the first record and were left out"}},
      {"no GEDCOM at all", {"1 Dear all,", "Yours"},
       {"0|error|not-gedcom||the file holds no GEDCOM record: no line starts with level 0",
        "1|warning|invalid-line||line 1 stands before the first record and was left out",
        "2|error|line-syntax||line 2 is not a GEDCOM line (a level, an optional key, a tag of two or more characters "
        "and an optional value): \"Yours\""}},
      {"empty", {" ", ""}, {"0|error|empty-file||the file is empty"}},
      {"duplicate key", {"0 @I1@ INDI", "1 NAME A /B/", "0 @I1@ INDI", "1 NAME C /D/"},
       {"3|error|duplicate-key|@I1@|@I1@ is the key of the INDI record on line 1 and again of the INDI record on "
        "line 3; links to @I1@ go to the first"}},
      {"missing key", {"0 HEAD", "0 INDI", "1 NAME A /B/", "0 _LOC", "0 TRLR"},
       {"2|error|missing-key||the INDI record on line 2 has no key, so nothing can point to it"}},
      {"key without its closing at-sign", {"0 @I1 INDI"},
       {"1|error|missing-key||the record on line 1 has no key: @I1 lacks its closing @"}},
      {"link to no record", {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @F9@", "1 _MINE @X1@", "1 ALIA @VOID@"},
       {"3|error|missing-record|@I1@|FAMS @F9@ points to no record"}},
      {"link value that is no key", {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMC F1", "1 FAMS"},
       {"3|error|missing-record|@I1@|FAMC F1 points to no record", "4|error|missing-record|@I1@|FAMS has no key to "
                                                                    "point to"}},
      {"wrong record kind", {"0 @I1@ INDI", "1 NAME A /B/", "1 ASSO @S1@", "2 RELA friend", "0 @S1@ SOUR"},
       {"3|error|wrong-record-kind|@I1@|ASSO @S1@ points to a source, not to a person"}},
      {"child not listed by the family",
       {"0 @I5@ INDI", "1 NAME A /B/", "1 FAMC @F2@", "0 @F2@ FAM"},
       {"3|error|link-not-returned|@I5@|@I5@ is a child of @F2@, but @F2@ does not list @I5@ as a child"}},
      {"spouse not listed by the family", {"0 @I5@ INDI", "1 NAME A /B/", "1 SEX M", "1 FAMS @F2@", "0 @F2@ FAM"},
       {"4|error|link-not-returned|@I5@|@I5@ is a spouse in @F2@, but @F2@ lists @I5@ neither as husband nor as "
        "wife"}},
      {"family member without the link back",
       {"0 @I1@ INDI", "1 NAME A /B/", "0 @I2@ INDI", "1 NAME C /D/", "0 @F1@ FAM", "1 WIFE @I1@", "1 CHIL @I2@"},
       {"6|error|link-not-returned|@F1@|@F1@ lists @I1@ as wife, but @I1@ has no FAMS @F1@",
        "7|error|link-not-returned|@F1@|@F1@ lists @I2@ as a child, but @I2@ has no FAMC @F1@"}},
      {"child listed as husband", {"0 @I1@ INDI", "1 NAME A /B/", "1 SEX M", "1 FAMC @F1@", "0 @F1@ FAM", "1 HUSB @I1@"},
       {"4|error|wrong-role|@I1@|@I1@ is a child of @F1@, but @F1@ lists @I1@ as husband"}},
      {"sex conflict and doubt",
       {"0 @I3@ INDI", "1 NAME A /B/", "1 SEX F", "1 FAMS @F4@", "0 @I4@ INDI", "1 NAME C /D/", "1 FAMS @F4@",
        "0 @F4@ FAM", "1 HUSB @I3@", "1 WIFE @I4@"},
       {"4|error|sex-conflict|@I3@|@I3@ is the husband in @F4@ but is recorded as female",
        "7|warning|sex-conflict|@I4@|@I4@ is the wife in @F4@ but is not recorded as female"}},
      {"child of two families",
       {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMC @F1@", "1 FAMC @F2@", "0 @F1@ FAM", "1 CHIL @I1@", "0 @F2@ FAM",
        "1 CHIL @I1@"},
       {"4|warning|child-in-two-families|@I1@|@I1@ is a child of two families, @F1@ and @F2@"}},
      {"listed twice",
       {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMC @F1@", "0 @F1@ FAM", "1 CHIL @I1@", "1 CHIL @I1@"},
       {"3|error|multiple-roles|@I1@|@F1@ lists @I1@ 2 times: 2 as child"}},
      {"missing name", {"0 @I1@ INDI", "1 SEX M", "0 @I2@ INDI", "1 NAME"},
       {"1|warning|missing-name|@I1@|@I1@ has no name", "4|warning|missing-name|@I2@|@I2@ has a NAME line without a "
                                                        "name"}},
      {"links GEDCOM allows give none",
       {"0 HEAD", "1 SUBM @U1@", "0 @I1@ INDI", "1 NAME A /B/", "1 SEX M", "1 FAMS @F1@", "1 NOTE @N1@",
        "1 OBJE @O1@", "1 SOUR @S1@", "1 ALIA @I2@", "1 ASSO @I2@", "2 RELA friend", "1 _LINK @S1@", "0 @I2@ INDI",
        "1 NAME C /D/", "1 SEX F", "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 NOTE @N1@",
        "0 @N1@ NOTE text", "0 @O1@ OBJE", "1 FILE a.jpg", "0 @S1@ SOUR", "1 REPO @R1@", "0 @R1@ REPO",
        "0 @U1@ SUBM", "0 @X1@ _USER", "1 _REF @I1@", "0 TRLR"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(problemsOf(c.gedcom), c.problems);
  }
}

TEST(ZQProblemList, ErrorsAndWarningsAreCountedInLineOrder) {
  const ZQLogCapture quiet;
  ZQGedcomErrors errors;
  const ZQText text = u16(joined({"0 @I1@ INDI", "1 FAMS @F9@", "0 @I1@ INDI", "1 NAME A /B/", "3 DATE x"}));
  const ZQGedcomRecordSet set(ZQTextView(text), &errors);
  const ZQProblemList& problems = errors.problems();
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems.errorCount(), 3);
  EXPECT_EQ(problems.warningCount(), 1);
  // Equal neighbours are accepted, since two findings may belong to the same line.
  for (size_t i = 1; i < problems.size(); ++i) EXPECT_LE(problems[i - 1].line, problems[i].line);
}

// The one-pass result serves as the reference, so a finding lost, doubled or put out of order
// where ranges meet shows up as a difference.
TEST(ZQProblemList, SplitLoadGivesTheProblemsOfOnePass) {
  // Enough records for every step to run in ranges.
  Lines gedcom{"0 HEAD"};
  // Keys are unique and each person has a name, so the only findings are those planted here. A
  // FAMS link to a family that does not exist comes with every 1000th person, and a level 3 line
  // after a level 1 line with every 1500th. Person 0 gets both.
  for (int i = 0; i < 30000; ++i) {
    gedcom.push_back("0 @I" + std::to_string(i) + "@ INDI");
    gedcom.push_back("1 NAME A /B" + std::to_string(i % 7) + "/");
    if (i % 1000 == 0) gedcom.push_back("1 FAMS @F" + std::to_string(i) + "@");
    if (i % 1500 == 0) gedcom.push_back("3 DATE 1900");
  }
  gedcom.push_back("0 TRLR");
  ZQParallel::setThreadLimit(1);
  const Lines onePass = problemsOf(gedcom);
  // Has to come before the second load. With the limit still at 1 both loads would run the same
  // way and the comparison would prove nothing.
  ZQParallel::setThreadLimit(0);
  EXPECT_EQ(problemsOf(gedcom), onePass);
  // Multiples of 1000 below 30000 give 30 broken links, and multiples of 1500 give 20 level jumps.
  // Without this check two equally empty lists would pass.
  EXPECT_EQ(onePass.size(), 30u + 20u);
}

// The decoding text is kept apart from the problems, so a file read without bad bytes has a
// decoding line and an empty list. Only the errors object is looked at; the decoded text is not.
TEST(ZQProblemList, DecodingIsInformationAndBadBytesAProblem) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* decoding;
    Lines problems;
  };
  // Some literals are split because a hex escape takes in all hex digits that follow: "\xe2" "e"
  // must not become one escape, nor the last mark byte and the "0" of "0 HEAD". The UTF-16 bytes
  // need their length of 14, as the string would otherwise end at its first zero byte.
  const Case cases[] = {
      {"ANSEL declared", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME J\xe2" "e /B/\n",
       "Read as ANSEL (the bytes are not UTF-8; declared ANSEL)", {}},
      {"fits both", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME J\xc3\xa4 /B/\n",
       "Read as ANSEL (the bytes fit ANSEL and UTF-8; declared ANSEL)", {}},
      {"7-bit", "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n", "Read as ASCII (every byte is 7-bit; declared ANSEL)", {}},
      {"byte-order mark", "\xEF\xBB\xBF" "0 HEAD\n1 NAME \xc3\xa4\n", "Read as UTF-8 (byte-order mark)", {}},
      {"UTF-16", std::string("0\0 \0H\0E\0A\0D\0\n\0", 14), "Read as UTF-16LE (zero bytes beside the text)", {}},
      {"code page", "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME \x81\xe9 /B/\n", "Read as Windows-1252 (declared ANSI)",
       {}},
      {"not UTF-8", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xc3\xa4 /B/\n1 NOTE \xff\xfe\n",
       "Read as UTF-8 (declared UTF-8)",
       {"5|error|bad-bytes||2 byte sequences are not valid UTF-8 and were replaced by \uFFFD"}},
      {"not ANSEL", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xc3\xa4\x80 /B/\n",
       "Read as ANSEL (declared ANSEL)", {"4|error|bad-bytes||1 byte is not valid ANSEL and was left out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZQLogCapture quiet;
    // A new object for each case, so that no decoding line or problem is carried over from the
    // case before.
    ZQGedcomErrors errors;
    ZQGedcomFile::decodeData(c.bytes, &errors);
    EXPECT_EQ(errors.problems().decoding(), c.decoding);
    EXPECT_EQ(rendered(errors.problems()), c.problems);
  }
}

TEST(ZQProblemList, SharedFilesCountWhatTheLogCounts) {
  // Must stay ahead of the directory walk, which throws when the directory does not exist.
  SKIP_WITHOUT_SHARED_DATA();
  // Kinds where a log report and a problem are one finding each.
  struct Pair {
    const char* logKind;
    const char* problemKind;
  };
  const Pair pairs[] = {{"lineSyntax", "line-syntax"},         {"illegalLevel", "bad-level"},
                        {"multiplyDefinedKey", "duplicate-key"}, {"missingKey", "missing-key"},
                        {"wrongSex", "sex-conflict"},           {"illegalName", "missing-name"}};
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sharedDataDir())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".ged" && ext != ".GED") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    // Must be declared before the file, because the reports counted below are logged while the
    // file is constructed.
    ZQLogCapture log;
    const ZQGedcomFile file(entry.path().string());
    for (const Pair& pair : pairs) {
      SCOPED_TRACE(pair.logKind);
      // The space at the end makes the kind match as a whole word, so a longer kind that begins
      // the same way is not counted.
      const std::string prefix = std::string("just added error ") + pair.logKind + " ";
      int32_t logged = 0;
      for (const std::string& line : log.lines())
        // Records of a program's own need no key: no problem, though logged.
        logged += line.starts_with(prefix) && line.find("with arg _") == std::string::npos;
      int32_t listed = 0;
      for (const ZQProblem& problem : file.errors()->problems().problems()) listed += problem.kind == pair.problemKind;
      EXPECT_EQ(listed, logged);
    }
    // Counts over all kinds, not just the paired ones, to check that the stored error count agrees
    // with the list.
    int32_t errors = 0;
    for (const ZQProblem& problem : file.errors()->problems().problems())
      errors += problem.severity == ZQProblemSeverity::Error;
    EXPECT_EQ(errors, file.errors()->problems().errorCount());
  }
  // With no files found the loop would check nothing and the test would still pass.
  EXPECT_GT(files, 20);
}
