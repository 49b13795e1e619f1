#include "ZQCliDocument.h"

#include "platform/ZQFileReader.h"

std::unique_ptr<ZQCliDocument> ZQCliDocument::open(const std::string& path) {
  std::unique_ptr<ZQCliDocument> document(new ZQCliDocument());
  std::optional<std::string> bytes = ZQFileReader::readAll(path);
  if (!bytes) {
    document->errors_.addError(ZQGedcomErrorCantReadSource, 0);
    return document;
  }
  // Until the file source with its character-set detection arrives, files
  // are read as UTF-8, without the byte-order mark some programs write.
  std::string_view utf8 = *bytes;
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  ZQText text = fromUtf8(utf8);
  bytes.reset();
  document->recordSet_ = std::make_unique<ZQGedcomRecordSet>(ZQTextView(text), &document->errors_);
  return document;
}
