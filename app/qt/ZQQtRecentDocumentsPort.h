#pragma once
// The recent-documents list: an Open Recent menu over a list kept in the
// settings store (QSettings). Choosing an entry is an open request.

#include <QMenu>
#include <QStringList>
#include <functional>

#include "ZQRecentDocumentsPort.h"

class ZQQtRecentDocumentsPort : public ZQRecentDocumentsPort {
 public:
  static constexpr int kMaxEntries = 10;

  ZQQtRecentDocumentsPort(QMenu* menu, std::function<void(const QString&)> openRequest);

  void noteNewRecentDocument(const ZQText& path) override;

  // Most recent first.
  QStringList paths() const;

 private:
  void rebuildMenu();
  void store(const QStringList& paths);

  QMenu* menu_;
  std::function<void(const QString&)> openRequest_;
};
