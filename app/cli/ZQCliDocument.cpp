#include "ZQCliDocument.h"

std::unique_ptr<ZQCliDocument> ZQCliDocument::open(const std::string& path) {
  return std::unique_ptr<ZQCliDocument>(new ZQCliDocument(path));
}
