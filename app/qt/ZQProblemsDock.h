#pragma once
// The problems panel, a dock below the table: the problems of the open file
// in a sortable table, filtered by severity and by a text, and a double
// click or Return on one asks to show it (problemActivated).

#include <QDockWidget>

class QComboBox;
class QLineEdit;
class QTableView;
class ZQProblemList;
class ZQProblemsModel;
struct ZQProblem;

class ZQProblemsDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit ZQProblemsDock(QWidget* parent = nullptr);

  // Shows the list (which must stay put until the next call, or null).
  void setProblems(const ZQProblemList* problems);
  QTableView* table() const { return table_; }
  QComboBox* severityFilter() const { return severity_; }
  QLineEdit* textFilter() const { return text_; }

 signals:
  void problemActivated(const ZQProblem& problem);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void activate(const QModelIndex& index);

  ZQProblemsModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QComboBox* severity_ = nullptr;
  QLineEdit* text_ = nullptr;
};
