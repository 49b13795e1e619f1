#pragma once
// Rows of named columns, as table and search print them: tab-separated
// lines (the default, optionally under a header line), CSV as RFC 4180 has
// it (a header record, fields quoted where needed, CRLF line ends) or a JSON
// array of objects keyed by the column identifiers (an empty cell is null).
// Control characters from a file are made visible in tsv and csv; JSON
// escapes them itself.
//
// Rows go out as they are made, a batch at a time, so a table of a million
// rows costs no more memory than one of ten thousand.

#include <cstdio>
#include <functional>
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
  // Rows 0 .. count - 1, in order: cellsOf(row, cells) appends a row's
  // cells to `cells` (empty at each call). Large batches are made in ranges
  // side by side on the shared threads, so cellsOf must be safe to call from
  // several threads at once.
  using CellsOf = std::function<void(size_t row, std::vector<ZQOptTextView>& cells)>;
  void addRows(size_t count, const CellsOf& cellsOf);
  // Ends the output (JSON closes its array) and flushes the stream.
  void finish();

 private:
  // Appends one row as the format writes it; the first row of a JSON array
  // opens it.
  void appendRow(std::string& out, std::span<const ZQOptTextView> cells, bool first) const;
  void appendJsonRow(std::string& out, std::span<const ZQOptTextView> cells, bool first) const;

  ZQCliFormat format_;
  std::vector<std::string> columns_;
  ZQCliOutput out_;
  size_t rows_ = 0;
  bool finished_ = false;
};
