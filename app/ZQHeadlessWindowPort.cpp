/*
 * Hands back a file object, never null, and keeps its out-of-memory flag for later.
 */
#include "ZQHeadlessWindowPort.h"

#include "ZQGedcomFile.h"

std::unique_ptr<ZQGedcomFile> ZQHeadlessWindowPort::loadFile(const ZQText& path) {
  auto file = std::make_unique<ZQGedcomFile>(toUtf8(path), nullptr, ZQGedcomFile::DecodedText::GivenBack);
  lastLoadRanOutOfMemory_ = file->ranOutOfMemory();
  return file;
}
