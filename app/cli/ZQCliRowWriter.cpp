#include "ZQCliRowWriter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "platform/ZQParallel.h"

namespace {

using Keep = ZQCliOutput::Keep;

// A CSV field of our own (a column name): quoted where RFC 4180 asks.
std::string csvName(std::string_view name) {
  std::string shown = cliShow(name);
  if (shown.find_first_of(",\"\r\n") == std::string::npos) return shown;
  std::string quoted = "\"";
  for (char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

}  // namespace

std::optional<ZQCliFormat> ZQCliRowWriter::formatNamed(std::string_view name) {
  if (name == "tsv") return ZQCliFormat::Tsv;
  if (name == "csv") return ZQCliFormat::Csv;
  if (name == "json") return ZQCliFormat::Json;
  return std::nullopt;
}

ZQCliRowWriter::ZQCliRowWriter(ZQCliFormat format, std::vector<std::string> columns, bool tsvHeader,
                               std::FILE* stream)
    : format_(format), columns_(std::move(columns)), out_(stream) {
  const bool header = format_ == ZQCliFormat::Csv || (format_ == ZQCliFormat::Tsv && tsvHeader);
  if (!header) return;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) out_.plain(format_ == ZQCliFormat::Csv ? ',' : '\t');
    out_.plain(format_ == ZQCliFormat::Csv ? csvName(columns_[i]) : columns_[i]);
  }
  out_.plain(format_ == ZQCliFormat::Csv ? "\r\n" : "\n");
}

void ZQCliRowWriter::addRow(std::span<const ZQOptTextView> cells) {
  std::string text;
  appendRow(text, cells, rows_ == 0);
  ++rows_;
  out_.plain(text);
}

void ZQCliRowWriter::addRows(size_t count, const CellsOf& cellsOf) {
  // A batch is a few megabytes of text at most; its ranges' texts go out
  // in range order once the batch is done.
  constexpr size_t kBatch = size_t{1} << 15;
  constexpr size_t kMinimumRange = 1024;
  for (size_t batch = 0; batch < count; batch += kBatch) {
    const size_t size = std::min(kBatch, count - batch);
    const std::vector<std::string> texts = ZQParallel::mapRanges(
        size, ZQParallel::rangeCount(size, kMinimumRange), [&](size_t, size_t begin, size_t end) {
          std::string text;
          std::vector<ZQOptTextView> cells;
          for (size_t row = batch + begin; row < batch + end; ++row) {
            cells.clear();
            cellsOf(row, cells);
            appendRow(text, cells, rows_ + row == 0);
          }
          return text;
        });
    for (const std::string& text : texts) out_.plain(text);
  }
  rows_ += count;
}

void ZQCliRowWriter::appendRow(std::string& out, std::span<const ZQOptTextView> cells, bool first) const {
  if (format_ == ZQCliFormat::Json) return appendJsonRow(out, cells, first);
  const bool csv = format_ == ZQCliFormat::Csv;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += csv ? ',' : '\t';
    if (!cells[i]) continue;
    const ZQTextView cell = *cells[i];
    // Every field is made visible as it is written; a TAB is a control
    // in TSV only, and making controls visible adds no comma or quote.
    if (!csv || cell.find_first_of(u",\"") == ZQTextView::npos) {
      ZQCliOutput::appendShown(out, cell, csv ? Keep::Tabs : Keep::Nothing);
      continue;
    }
    std::string shown;
    ZQCliOutput::appendShown(shown, cell, Keep::Tabs);
    out += '"';
    for (char c : shown) out += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
    out += '"';
  }
  out += csv ? "\r\n" : "\n";
}

void ZQCliRowWriter::appendJsonRow(std::string& out, std::span<const ZQOptTextView> cells, bool first) const {
  // The layout of nlohmann's dump with an indent of two; each value is
  // escaped by it, through cliJsonText, as the whole array would be.
  out += first ? "[\n  {\n" : ",\n  {\n";
  for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
    if (i > 0) out += ",\n";
    out += "    ";
    out += nlohmann::ordered_json(columns_[i]).dump();
    out += ": ";
    if (!cells[i]) {
      out += "null";
      continue;
    }
    std::string value = cliJsonText(nlohmann::ordered_json(toUtf8(*cells[i])));
    value.pop_back();  // its line end
    out += value;
  }
  out += "\n  }";
}

void ZQCliRowWriter::finish() {
  if (finished_) return;
  finished_ = true;
  if (format_ == ZQCliFormat::Json) out_.plain(rows_ > 0 ? "\n]\n" : "[]\n");
  out_.finish();
}
