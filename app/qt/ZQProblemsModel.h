#pragma once
// The problems panel's model: one row per problem of the controller's list,
// columns severity (with its icon), line, record, kind and message. data()
// is a lookup into the list, so a million problems cost no widget and no copy.

#include <QAbstractTableModel>

class ZQProblemList;
struct ZQProblem;

class ZQProblemsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Severity, Line, Record, Kind, Message, ColumnCount };
  // Sorts by number for the line column, by text elsewhere.
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit ZQProblemsModel(QObject* parent = nullptr);

  // Shows `problems`, which must stay put until the next call (or null).
  void setProblems(const ZQProblemList* problems);
  // The problem of a row, or null.
  const ZQProblem* problemAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const ZQProblemList* problems_ = nullptr;
};
