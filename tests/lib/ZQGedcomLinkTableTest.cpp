#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQText.h"
#include "TestSupport.h"

namespace {

// A person's lines after its own, each case one way a SEX line can be
// written; the link table reads the sex with the links, and must read the
// same as the person's first level-1 SEX line.
const std::vector<std::string> kSexLines = {
    "1 SEX M\n",
    "1 SEX m\n",
    "1 SEX F\n",
    "1 SEX f\n",
    "1 SEX U\n",
    "1 SEX MALE\n",
    "1 SEX\n",                         // no value
    "",                                // no SEX line
    "1 BIRT\n2 SEX F\n",               // below level 1: not the person's
    "1 SEX F\n1 SEX M\n",              // the first one counts
    "1 SEX\n1 SEX M\n",                // a first one without a value too
    "1 NAME A /B/\n1 FAMS @F1@\n1 SEX F\n",  // after a link
    "1 SEX @F1@\n",                    // a value that is a cross-reference
    "1 SEX \xc3\x89\n",                // non-ASCII
    "1 SEX \xef\xbc\xad\n",            // a full-width M: lower case is not "m"
};

TEST(ZQGedcomLinkTable, SexIsTheFirstLevel1SexLinesValue) {
  // Enough persons for several ranges and many batches of values.
  for (const size_t threads : {1, 8}) {
    SCOPED_TRACE(threads);
    ThreadLimitScope limit(threads);
    std::string bytes = "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n1 SEX M\n";
    for (size_t n = 0; n < 20000; ++n)
      bytes += "0 @I" + std::to_string(n) + "@ INDI\n" + kSexLines[(n * 7) % kSexLines.size()];
    bytes += "0 TRLR\n";
    ZQGedcomErrors errors;
    const ZQOptText text = ZQGedcomFile::decodeData(bytes, &errors);
    ASSERT_TRUE(text);
    const ZQGedcomRecordSet set(ZQTextView(*text), &errors);
    const ZQGedcomRecordList& records = *set.records();
    ASSERT_GT(records.size(), 20000u);
    int32_t males = 0, females = 0;
    for (uint32_t n = 0; n < records.size(); ++n) {
      const int32_t expected = sexValueOf(records[n]->firstChildValue(u"SEX"));
      ASSERT_EQ(set.linkTable().sexOf(n), expected) << "record " << n << " at line " << records[n]->lineNumber();
      males += expected == 1;
      females += expected == 2;
    }
    EXPECT_GT(males, 0);
    EXPECT_GT(females, 0);
  }
}

}  // namespace
