#include "ZQHeadlessWindowPort.h"

#include "ZQGedcomFile.h"

std::unique_ptr<ZQGedcomFile> ZQHeadlessWindowPort::loadFile(const ZQText& path) {
  return std::make_unique<ZQGedcomFile>(toUtf8(path));
}
