// A load asked to stop ends at its next step with nothing: no record set,
// no report (the window that asked drops it unseen). Unasked, the same
// file loads as usual.

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "TestSupport.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomRecordSet.h"

TEST(ZQGedcomFileStop, AStoppedLoadEndsWithNothing) {
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "-stop.ged";
  std::ofstream(path, std::ios::binary) << "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n";
  const std::atomic<bool> go{false};
  const std::atomic<bool> stop{true};

  const ZQGedcomFile loaded(path, &go);
  ASSERT_NE(loaded.recordSet(), nullptr);
  EXPECT_EQ(loaded.recordSet()->numIndis(), 1);

  const ZQGedcomFile stopped(path, &stop);
  EXPECT_EQ(stopped.recordSet(), nullptr);
  EXPECT_FALSE(stopped.path());
  EXPECT_EQ(stopped.errors()->count(), 0);
  EXPECT_FALSE(stopped.ranOutOfMemory());
  std::remove(path.c_str());
}
