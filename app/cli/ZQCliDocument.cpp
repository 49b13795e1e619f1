/*
 * Opens a file as a heap-allocated document and, for commands that need records, turns an
 * unreadable one into null with the message already written.
 */
#include "ZQCliDocument.h"

#include <fmt/format.h>

#include "ZQCli.h"
#include "ZQCliActivity.h"

std::unique_ptr<ZQCliDocument> ZQCliDocument::open(const std::string& path) {
  // Plain new, because std::make_unique cannot reach the private constructor.
  return std::unique_ptr<ZQCliDocument>(new ZQCliDocument(path));
}

std::unique_ptr<ZQCliDocument> ZQCliDocument::openOrReport(const std::string& path) {
  ZQCliActivity::set(fmt::format("read {}", cliShow(path)));
  std::unique_ptr<ZQCliDocument> document = open(path);
  if (document->readable()) return document;
  cliCannotRead(path, document->ranOutOfMemory());
  return nullptr;
}
