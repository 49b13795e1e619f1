#pragma once
// Rows of named columns, as table and search print them: tab-separated
// lines (the default, optionally under a header line), CSV as RFC 4180 has
// it (a header record, fields quoted where needed, CRLF line ends) or a JSON
// array of objects keyed by the column identifiers (an empty cell is null).
// Control characters from a file are made visible in tsv and csv; JSON
// escapes them itself.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ZQText.h"

enum class ZQCliFormat { Tsv, Csv, Json };

class ZQCliRowWriter {
 public:
  // The option that chooses the format, as cliParse takes it.
  static constexpr std::string_view kFormatOption = "--format";
  // "tsv", "csv" or "json"; absent for any other name.
  static std::optional<ZQCliFormat> formatNamed(std::string_view name);

  ZQCliRowWriter(ZQCliFormat format, std::vector<std::string> columns, bool tsvHeader);

  // One cell per column; null for an empty cell.
  void addRow(const std::vector<const ZQText*>& cells);
  // Writes every row to the stream, after flushing the log.
  void write(std::FILE* stream) const;

 private:
  ZQCliFormat format_;
  std::vector<std::string> columns_;
  bool tsvHeader_;
  std::vector<std::vector<std::optional<std::string>>> rows_;  // UTF-8
};
