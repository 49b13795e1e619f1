#include "ZQCliRowWriter.h"

#include <nlohmann/json.hpp>

#include "ZQCli.h"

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
  if (format_ == ZQCliFormat::Json) return addJsonRow(cells);
  const bool csv = format_ == ZQCliFormat::Csv;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out_.plain(csv ? ',' : '\t');
    if (!cells[i]) continue;
    const ZQTextView cell = *cells[i];
    // Every field is made visible as it is written; a TAB is a control
    // in TSV only, and making controls visible adds no comma or quote.
    if (!csv || cell.find_first_of(u",\"") == ZQTextView::npos) {
      out_.field(cell, csv ? Keep::Tabs : Keep::Nothing);
      continue;
    }
    field_.clear();
    ZQCliOutput::appendShown(field_, cell, Keep::Tabs);
    out_.plain('"');
    for (size_t start = 0, quote; start < field_.size(); start = quote + 1) {
      quote = std::min(field_.find('"', start), field_.size());
      out_.plain(std::string_view(field_).substr(start, quote - start));
      if (quote < field_.size()) out_.plain("\"\"");
    }
    out_.plain('"');
  }
  out_.plain(csv ? "\r\n" : "\n");
}

void ZQCliRowWriter::addJsonRow(std::span<const ZQOptTextView> cells) {
  // The layout of nlohmann's dump with an indent of two; each value is
  // escaped by it, through cliJsonText, as the whole array would be.
  out_.plain(anyRow_ ? ",\n  {\n" : "[\n  {\n");
  anyRow_ = true;
  for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
    if (i > 0) out_.plain(",\n");
    out_.plain("    ");
    out_.plain(nlohmann::ordered_json(columns_[i]).dump());
    out_.plain(": ");
    if (!cells[i]) {
      out_.plain("null");
      continue;
    }
    field_ = cliJsonText(nlohmann::ordered_json(toUtf8(*cells[i])));
    field_.pop_back();  // its line end
    out_.plain(field_);
  }
  out_.plain("\n  }");
}

void ZQCliRowWriter::finish() {
  if (finished_) return;
  finished_ = true;
  if (format_ == ZQCliFormat::Json) out_.plain(anyRow_ ? "\n]\n" : "[]\n");
  out_.finish();
}
