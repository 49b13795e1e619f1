#pragma once
// Rows of named columns, as table and search print them: tab-separated
// lines (the default, optionally under a header line), CSV as RFC 4180 has
// it (a header record, fields quoted where needed, CRLF line ends) or a JSON
// array of objects keyed by the column identifiers (an empty cell is null).
// Control characters from a file are made visible in tsv and csv; JSON
// escapes them itself.
//
// Each row goes into the output's buffer as it is added, so a table of a
// million rows costs no more memory than one of ten.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZQCliOutput.h"
#include "platform/ZQText.h"

enum class ZQCliFormat { Tsv, Csv, Json };

class ZQCliRowWriter {
 public:
  // The option that chooses the format, as cliParse takes it.
  static constexpr std::string_view kFormatOption = "--format";
  // "tsv", "csv" or "json"; absent for any other name.
  static std::optional<ZQCliFormat> formatNamed(std::string_view name);

  // Flushes the log, then starts the output (its header, if any).
  ZQCliRowWriter(ZQCliFormat format, std::vector<std::string> columns, bool tsvHeader, std::FILE* stream = stdout);
  ZQCliRowWriter(const ZQCliRowWriter&) = delete;
  ZQCliRowWriter& operator=(const ZQCliRowWriter&) = delete;

  // One cell per column; absent for an empty cell.
  void addRow(std::span<const ZQOptTextView> cells);
  // Ends the output (JSON closes its array) and flushes the stream.
  void finish();

 private:
  void addJsonRow(std::span<const ZQOptTextView> cells);

  ZQCliFormat format_;
  std::vector<std::string> columns_;
  ZQCliOutput out_;
  std::string field_;  // a CSV field that needs quotes, or a JSON value
  bool anyRow_ = false;
  bool finished_ = false;
};
