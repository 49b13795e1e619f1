#include "ZQCliRowWriter.h"

#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "platform/ZQLog.h"

namespace {

std::string tsvField(const std::optional<std::string>& value) {
  return value ? cliField(std::string_view(*value)) : std::string();
}

std::string csvField(std::string_view value) {
  std::string shown = cliShow(value);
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

ZQCliRowWriter::ZQCliRowWriter(ZQCliFormat format, std::vector<std::string> columns, bool tsvHeader)
    : format_(format), columns_(std::move(columns)), tsvHeader_(tsvHeader) {}

void ZQCliRowWriter::addRow(const std::vector<const ZQText*>& cells) {
  std::vector<std::optional<std::string>>& row = rows_.emplace_back();
  row.reserve(cells.size());
  for (const ZQText* cell : cells) row.push_back(cell ? std::optional<std::string>(toUtf8(*cell)) : std::nullopt);
}

void ZQCliRowWriter::write(std::FILE* stream) const {
  std::string out;
  auto addLine = [&out](const auto& fields, auto field, char separator, const char* lineEnd) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += separator;
      out += field(fields[i]);
    }
    out += lineEnd;
  };
  if (format_ == ZQCliFormat::Tsv) {
    if (tsvHeader_) addLine(columns_, [](const std::string& name) { return name; }, '\t', "\n");
    // Every field is escaped already, so the text goes out as it stands.
    for (const auto& row : rows_) addLine(row, tsvField, '\t', "\n");
  } else if (format_ == ZQCliFormat::Csv) {
    auto csvCell = [](const std::optional<std::string>& value) { return value ? csvField(*value) : std::string(); };
    addLine(columns_, csvField, ',', "\r\n");
    for (const auto& row : rows_) addLine(row, csvCell, ',', "\r\n");
  } else {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& row : rows_) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      for (size_t i = 0; i < columns_.size() && i < row.size(); ++i)
        object[columns_[i]] = row[i] ? nlohmann::ordered_json(*row[i]) : nlohmann::ordered_json(nullptr);
      array.push_back(std::move(object));
    }
    out = cliJsonText(array);
  }
  ZQLog::flush();
  std::fwrite(out.data(), 1, out.size(), stream);
}
