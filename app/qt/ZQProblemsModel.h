#pragma once
// The problems panel's model: one row per shown problem of the controller's
// list, columns severity (with its icon), line, record, kind and message.
// It keeps only the numbers of the rows it shows, filtered and sorted here
// on the list's own texts, so a million problems cost no widget, no copy
// and no text conversion per comparison.

#include <QAbstractTableModel>
#include <string>
#include <vector>

class ZQProblemList;
struct ZQProblem;

class ZQProblemsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Severity, Line, Record, Kind, Message, ColumnCount };

  explicit ZQProblemsModel(QObject* parent = nullptr);

  // Shows `problems`, which must stay put until the next call (or null).
  void setProblems(const ZQProblemList* problems);
  // Keeps the problems of the severity (-1: any) whose message, record or
  // kind holds `text` (ignoring ASCII case).
  void setFilter(int severity, const QString& text);
  // The problem of a row, or null.
  const ZQProblem* problemAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  void rebuildRows();
  bool accepts(const ZQProblem& problem) const;

  const ZQProblemList* problems_ = nullptr;
  std::vector<uint32_t> rows_;  // the shown problems' positions in the list
  int severity_ = -1;
  std::string text_;  // UTF-8, ASCII lower case
  int sortColumn_ = -1;  // -1: line order as found
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
