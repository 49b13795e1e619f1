#pragma once
// A GEDCOM source read from a file. It reads all the bytes, decides from
// them (and, where they leave it open, from the file's own header) which
// character set they are in, decodes them into one text and builds the
// record set from it.
//
// Character sets: ASCII, UTF-8, UTF-16 (little and big endian), ANSEL, and
// the code pages that 8-bit files declare in their header: Windows-1252
// (CHAR ANSI), code page 437 (IBMPC, IBM WINDOWS), Mac OS Roman (MACINTOSH)
// and ISO 8859-1 (LATIN1).

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ZQGedcomSource.h"
#include "platform/ZQText.h"

class ZQGedcomFile : public ZQGedcomSource {
 public:
  // Always gives the source, also when the file cannot be read: that leaves
  // one ZQGedcomErrorCantReadSource report and no record set. With `stop`,
  // the load ends early, with no record set and no report, once `stop` is
  // set (it is looked at between the steps: reading, decoding, building).
  //
  // What becomes of the decoded text once the records are built: kept
  // whole (string()), or given back, the loaded lines keeping only the
  // values and keys they hold. A viewer gives it back: levels, tags and
  // spaces, which no line refers to, are about half of it.
  enum class DecodedText { Kept, GivenBack };
  explicit ZQGedcomFile(const std::string& path, const std::atomic<bool>* stop = nullptr,
                        DecodedText decodedText = DecodedText::Kept);

  // Whether the file could not be read for want of memory (the error list
  // holds its cantReadSource report all the same).
  bool ranOutOfMemory() const { return ranOutOfMemory_; }
  // Set only when the file could be read.
  const std::optional<std::string>& path() const { return path_; }
  // The decoded text of the whole file; absent when it could not be read
  // or was given back.
  const ZQOptText& string() const { return *string_; }

  // The classification of a block of bytes as ASCII, ANSEL and UTF-8, with
  // its log lines and the near-UTF-8 rule.
  static void checkData(std::string_view data, bool& ascii, bool& ansel, bool& utf8);
  // The whole decoding of a file's bytes: classification, then the decoding
  // the bytes call for. Line errors met while reading the header go to
  // `errors` (which may be absent).
  static ZQOptText decodeData(std::string_view data, ZQGedcomErrors* errors);
  // For bytes that fit both ANSEL and UTF-8: UTF-8 when the HEAD record
  // declares CHAR UNICODE, UTF-8 or UTF8 (ignoring case), else ANSEL.
  static ZQOptText decideAnselOrUtf8(std::string_view data, ZQGedcomErrors* errors);

 private:
  std::optional<std::string> path_;
  bool ranOutOfMemory_ = false;
  // Shared with the loaded lines, which refer into it rather than copy it.
  std::shared_ptr<ZQOptText> string_ = std::make_shared<ZQOptText>();
};

// Writes a dump of the byte values to the log: every byte above 0x80 with
// its line, then the count of every byte value that occurs.
void histogram(std::string_view data, std::string_view label);
