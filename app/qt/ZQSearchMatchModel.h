#pragma once
// The drop-down list of a search's matches: one row per person the last
// search found, read from the controller when drawn, so a search that
// finds half a million persons costs no more than one that finds two.

#include <QAbstractListModel>

class ZQFernlowController;

class ZQSearchMatchModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kKeyRole = Qt::UserRole;

  ZQSearchMatchModel(const ZQFernlowController* controller, QObject* parent);

  // The controller's matches changed.
  void reload();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // "Surname, Given (born–died)   KEY"; kKeyRole: the key with at-signs.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const ZQFernlowController* controller_;
  int rows_ = 0;
};
