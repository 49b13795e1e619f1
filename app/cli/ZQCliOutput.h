#pragma once
// The standard output of a command, written as it is made: a buffer of a
// few tens of kilobytes goes out whenever it fills, so a listing of any
// length costs the same small memory. Text from a file has its control
// characters made visible (line ends kept), as cliPrintText does.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ZQText.h"

class ZQCliOutput {
 public:
  // Lines deeper than this are indented as deep as this: every listing
  // also shows a line's level, and two spaces per level would make a
  // record nested 30,000 deep write gigabytes of spaces.
  static constexpr size_t kDeepestIndent = 100;

  // Which control characters text from a file keeps; every other one (C0,
  // DEL and C1) is written as \xNN, as ZQLog::escapeControls writes it.
  enum class Keep { Nothing, Tabs, TabsAndLineEnds };
  // Appends the text as UTF-8 (an unpaired surrogate as U+FFFD, as toUtf8
  // has it) with its controls made visible: the same bytes as
  // escapeControls(toUtf8(text)) line by line, in one pass and no copy.
  static void appendShown(std::string& out, ZQTextView text, Keep keep);

  // Flushes the log first, so that its lines come before the output.
  explicit ZQCliOutput(std::FILE* stream);
  // Writes what is left.
  ~ZQCliOutput();
  ZQCliOutput(const ZQCliOutput&) = delete;
  ZQCliOutput& operator=(const ZQCliOutput&) = delete;

  // Text from a file.
  void text(ZQTextView text);
  // One value from a file as a field of a line: no control kept (a TAB
  // too is \x09) unless `keep` says so.
  void field(ZQTextView text, Keep keep = Keep::Nothing);
  // Text of our own (field separators, codes, colour names), written as it is.
  void plain(std::string_view text);
  void plain(char c);
  // Two spaces per level, at most kDeepestIndent levels.
  void indent(size_t depth);

  // Writes the buffer and flushes the stream.
  void finish();

 private:
  void writeIfFull();

  std::FILE* stream_;
  std::string buffer_;
};
