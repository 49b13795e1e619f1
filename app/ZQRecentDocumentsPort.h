#pragma once
// The platform's list of recently opened files; choosing an entry there
// comes back to the controller as an open request.

#include "platform/ZQText.h"

class ZQRecentDocumentsPort {
 public:
  virtual ~ZQRecentDocumentsPort() = default;

  virtual void noteNewRecentDocument(const ZQText& path) = 0;
};
