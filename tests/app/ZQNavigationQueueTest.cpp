/*
 * Replays small scripts of add, back, forward and clear on a fresh history and checks the answer,
 * index and count after each step. The scripts are plain data run by one loop, so a new case needs
 * only a new table entry. Steps build on the state left by those before them, so their order
 * matters. The index is the current entry's position from 0, or -1 when there is none.
 */
#include "ZQNavigationQueue.h"

#include <string>

#include "TestSupport.h"

namespace {

// One step of a script run against a history: an operation, what it answers
// and the state after it.
struct Step {
  char operation;  // 'a' add, 'b' back, 'f' forward, 'c' clear
  const char16_t* entry;  // the added entry, or the expected answer (nullptr: absent)
  int32_t index;
  int32_t count;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

// In the middle case three adds and one back leave index 1 of 3; adding D drops C and takes index
// 2, so the count is 3 again and forward finds nothing.
const Script kScripts[] = {
    {"new history", {{'b', nullptr, -1, 0}, {'f', nullptr, -1, 0}, {'c', nullptr, -1, 0}}},
    {"back to the start and forward again",
     {{'a', u"A", 0, 1},
      {'a', u"B", 1, 2},
      {'a', u"C", 2, 3},
      {'f', nullptr, 2, 3},
      {'b', u"B", 1, 3},
      {'b', u"A", 0, 3},
      {'b', nullptr, 0, 3},
      {'f', u"B", 1, 3}}},
    {"adding in the middle drops the rest",
     {{'a', u"A", 0, 1}, {'a', u"B", 1, 2}, {'a', u"C", 2, 3}, {'b', u"B", 1, 3}, {'a', u"D", 2, 3},
      {'f', nullptr, 2, 3}, {'b', u"B", 1, 3}, {'b', u"A", 0, 3}}},
    {"adding at the first entry keeps duplicates",
     {{'a', u"A", 0, 1}, {'a', u"B", 1, 2}, {'a', u"C", 2, 3}, {'b', u"B", 1, 3}, {'b', u"A", 0, 3},
      {'a', u"A", 1, 2}, {'b', u"A", 0, 2}, {'c', nullptr, -1, 0}, {'b', nullptr, -1, 0}}},
};

}  // namespace

TEST(ZQNavigationQueue, Scripts) {
  for (const Script& script : kScripts) {
    SCOPED_TRACE(script.name);
    ZQNavigationQueue history;
    EXPECT_EQ(history.index(), -1);
    EXPECT_FALSE(history.currentObject());
    for (size_t i = 0; i < script.steps.size(); ++i) {
      const Step& step = script.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      ZQOptText expected = step.entry ? ZQOptText(step.entry) : std::nullopt;
      // Read before the step, because a back or forward without an answer must leave the current
      // entry as it was.
      ZQOptText before = history.currentObject();
      switch (step.operation) {
        case 'a':
          history.addObject(*expected);
          EXPECT_EQ(history.currentObject(), expected);
          break;
        case 'b':
        case 'f': {
          ZQOptText answer = step.operation == 'b' ? history.back() : history.forward();
          EXPECT_EQ(u8opt(answer), u8opt(expected));
          EXPECT_EQ(history.currentObject(), answer ? answer : before);
          break;
        }
        case 'c':
          history.clear();
          EXPECT_FALSE(history.currentObject());
          break;
      }
      EXPECT_EQ(history.index(), step.index);
      EXPECT_EQ(history.count(), step.count);
    }
  }
}
