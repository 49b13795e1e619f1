// The output's one-pass writing of text from a file gives the bytes that
// converting to UTF-8 and then escaping the controls gave, for every kind
// of control, character and surrogate, in each of the three modes.

#include <gtest/gtest.h>

#include <string>

#include "ZQCliOutput.h"
#include "platform/ZQLog.h"

namespace {

using Keep = ZQCliOutput::Keep;

// The two-pass forms: outlines and records (line by line, line ends kept),
// CSV fields (TABs kept) and TSV fields (a TAB escaped as well).
std::string twoPass(ZQTextView text, Keep keep) {
  const std::string utf8 = toUtf8(text);
  if (keep == Keep::Tabs) return ZQLog::escapeControls(utf8);
  if (keep == Keep::Nothing) {
    std::string escaped;
    for (char c : ZQLog::escapeControls(utf8)) escaped += c == '\t' ? std::string("\\x09") : std::string(1, c);
    return escaped;
  }
  std::string out;
  size_t start = 0;
  while (start <= utf8.size()) {
    const size_t end = std::min(utf8.find('\n', start), utf8.size());
    out += ZQLog::escapeControls(std::string_view(utf8).substr(start, end - start));
    if (end < utf8.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

TEST(ZQCliOutput, OnePassWritesWhatTwoPassesWrote) {
  struct Case {
    const char* name;
    ZQText text;
    const char* tsv;  // the TSV field, spelled out
  };
  const Case kCases[] = {
      {"plain", u"Smith, John", "Smith, John"},
      {"empty", u"", ""},
      {"tab and line ends", u"a\tb\nc\r\nd\n", "a\\x09b\\x0ac\\x0d\\x0ad\\x0a"},
      {"escape and bell", u"Eve\x1b[2J ring\a", "Eve\\x1b[2J ring\\x07"},
      {"DEL and C1", u"x\x7f\x80\x85\x9b\x9fy", "x\\x7f\\x80\\x85\\x9b\\x9fy"},
      {"no controls past C1", u"\xa0\xe9\x100\x7ff\x800\xfffd", "\xc2\xa0\xc3\xa9\xc4\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd"},
      {"surrogate pair", u"\xd83d\xde00!", "\xf0\x9f\x98\x80!"},
      {"unpaired surrogates", ZQText(u"a\xd800") + u"b\xdc00\xd800", "a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd"},
      {"NUL", ZQText(u"a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (Keep keep : {Keep::Nothing, Keep::Tabs, Keep::TabsAndLineEnds}) {
      SCOPED_TRACE(static_cast<int>(keep));
      std::string out = "before|";
      ZQCliOutput::appendShown(out, c.text, keep);
      EXPECT_EQ(out, "before|" + twoPass(c.text, keep));
    }
    std::string tsv;
    ZQCliOutput::appendShown(tsv, c.text, Keep::Nothing);
    EXPECT_EQ(tsv, c.tsv);
  }
}
