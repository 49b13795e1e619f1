#pragma once
// The records a whole text was grouped into, against those grouped from
// its lines one by one: the same records, at the same lines, with the same
// content. Call under ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>

#include <optional>

#include "ZQGedcomRecord.h"

inline void expectSameRecords(const ZQGedcomRecordList& actual, const std::optional<ZQGedcomRecordList>& expected) {
  ASSERT_TRUE(expected);
  ASSERT_EQ(actual.size(), expected->size());
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i]->lineNumber(), (*expected)[i]->lineNumber());
    ASSERT_EQ(actual[i]->description(), (*expected)[i]->description());
  }
}
