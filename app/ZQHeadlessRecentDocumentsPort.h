#pragma once
// A recent-documents list without a screen: the paths in the order noted.

#include <vector>

#include "ZQRecentDocumentsPort.h"

class ZQHeadlessRecentDocumentsPort : public ZQRecentDocumentsPort {
 public:
  void noteNewRecentDocument(const ZQText& path) override { paths_.push_back(path); }
  const std::vector<ZQText>& paths() const { return paths_; }

 private:
  std::vector<ZQText> paths_;
};
