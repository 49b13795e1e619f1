#pragma once
// The search field's behaviour: Return searches; leaving the field searches
// only a text not searched yet, so a click on the table after a search does
// not run it again under the pointer. When the search finds nobody the
// status bar says so; when it finds several, a list of them all drops down
// under the field, and the arrow keys and Return (or a click) pick one.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QListView;
class QModelIndex;
class ZQFernlowController;
class ZQSearchMatchModel;
class ZQQtSearchFieldPort;

class ZQSearchBox : public QObject {
  Q_OBJECT

 public:
  ZQSearchBox(QLineEdit* field, ZQQtSearchFieldPort* port, ZQFernlowController* controller,
              std::function<void(const QString&)> showStatus, std::function<void()> focusTable);

  // Ctrl+F: the focus into the field, its text selected.
  void focusField();
  // The drop-down list of matches (hidden when there is none).
  QListView* matchList() const { return list_; }

 protected:
  // Escape in the list closes it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void search();
  void showMatches();
  void pick(const QModelIndex& index);

  QLineEdit* field_;
  ZQQtSearchFieldPort* port_;
  ZQFernlowController* controller_;
  std::function<void(const QString&)> showStatus_;
  std::function<void()> focusTable_;
  ZQSearchMatchModel* matches_;
  QListView* list_;
  QString lastSearched_;
};
