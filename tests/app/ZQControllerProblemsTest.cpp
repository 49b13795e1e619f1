// The controller's problems list: the load's problems at open, Validate's
// red lines added once per run, everything gone with the document; and the
// status bar's line.

#include "ZQProblemList.h"
#include "ZQStatusSummary.h"
#include "ZQValidationProblems.h"
#include "ZQViewerFixture.h"
#include "platform/ZQLog.h"

namespace {

// Flattens each problem to "line kind message", so one vector comparison checks content, order and
// number of entries together. Severity and key are not in the string and need checks of their own.
std::vector<std::string> kindsAndLines(const ZQProblemList& problems) {
  std::vector<std::string> out;
  for (const ZQProblem& p : problems.problems()) out.push_back(std::to_string(p.line) + " " + p.kind + " " + p.message);
  return out;
}

}  // namespace

TEST(ZQControllerProblems, OpenValidateAndTheNextFile) {
  const ZQLogCapture quiet;
  const ZQTempFile file("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 _UID x\n1 FAMS @F9@\n0 TRLR\n");
  ZQHeadlessViewer viewer;
  viewer.controller.applicationOpenFile(u16(file.path()));
  const std::vector<std::string> atOpen = {"5 missing-record FAMS @F9@ points to no record"};
  EXPECT_EQ(kindsAndLines(viewer.controller.problems()), atOpen);
  EXPECT_EQ(viewer.controller.problems().decoding(), "Read as ASCII (every byte is 7-bit; nothing declared)");

  // Validate's reasons (the file declares no version: GEDCOM 5.5), the bare
  // header's missing lines included.
  const std::vector<std::string> validated = {"1 missing-substructure HEAD has no CHAR; GEDCOM 5.5 requires one",
                                              "1 missing-substructure HEAD has no GEDC; GEDCOM 5.5 requires one",
                                              "1 missing-substructure HEAD has no SOUR; GEDCOM 5.5 requires one",
                                              "1 missing-substructure HEAD has no SUBM; GEDCOM 5.5 requires one",
                                              "4 user-tag user tag _UID; GEDCOM 5.5 does not define it",
                                              "5 missing-record FAMS @F9@ points to no record"};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    viewer.controller.validate();
    EXPECT_EQ(kindsAndLines(viewer.controller.problems()), validated);
  }
  // Index 4 follows the four HEAD entries, so it is the _UID line. Its key names the record that
  // holds the line.
  EXPECT_EQ(viewer.controller.problems()[4].key, "@I1@");
  EXPECT_EQ(viewer.controller.problems()[4].severity, ZQProblemSeverity::Warning);

  const ZQTempFile clean("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  viewer.controller.applicationOpenFile(u16(clean.path()));
  // This HEAD is just as bare, but its missing lines are reported by validate(), which is not
  // called for this file.
  EXPECT_TRUE(viewer.controller.problems().empty());
}

TEST(ZQControllerProblems, StatusLine) {
  struct Case {
    long long number;
    const char* grouped;
  };
  // 999 and 1000 lie on either side of the first comma, 3010 must keep the zero after it, and the
  // minus sign takes no place in a group.
  const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {3010, "3,010"}, {1234567, "1,234,567"},
                        {-45000, "-45,000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ZQStatusSummary::grouped(c.number), c.grouped);
  }

  const ZQLogCapture quiet;
  ZQHeadlessViewer viewer;
  // With no file open the line is empty, not a row of zero counts.
  EXPECT_EQ(ZQStatusSummary::line(viewer.controller.gedcomRecords(), viewer.controller.problems()), "");
  const ZQTempFile file(kFamilyFile);
  viewer.controller.applicationOpenFile(u16(file.path()));
  EXPECT_EQ(ZQStatusSummary::line(viewer.controller.gedcomRecords(), viewer.controller.problems()),
            "7 persons · 1 family · 0 errors · 0 warnings");
}
