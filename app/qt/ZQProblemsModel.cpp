#include "ZQProblemsModel.h"

#include <QApplication>
#include <QStyle>

#include "ZQProblemList.h"

ZQProblemsModel::ZQProblemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ZQProblemsModel::setProblems(const ZQProblemList* problems) {
  beginResetModel();
  problems_ = problems;
  endResetModel();
}

const ZQProblem* ZQProblemsModel::problemAt(int row) const {
  if (!problems_ || row < 0 || static_cast<size_t>(row) >= problems_->size()) return nullptr;
  return &(*problems_)[static_cast<size_t>(row)];
}

int ZQProblemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !problems_ ? 0 : static_cast<int>(problems_->size());
}

int ZQProblemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ZQProblemsModel::data(const QModelIndex& index, int role) const {
  const ZQProblem* problem = problemAt(index.row());
  if (!problem) return {};
  const bool isError = problem->severity == ZQProblemSeverity::Error;
  if (role == Qt::DecorationRole && index.column() == Severity) {
    static const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return isError ? error : warning;
  }
  if (role == kSortRole) {
    // Errors before warnings; a line as its number.
    if (index.column() == Severity) return isError ? 0 : 1;
    if (index.column() == Line) return problem->line;
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != kSortRole) return {};
  switch (index.column()) {
    case Severity: return QString::fromLatin1(problemSeverityName(problem->severity));
    case Line: return problem->line;
    case Record: return QString::fromStdString(problem->key);
    case Kind: return QString::fromStdString(problem->kind);
    case Message: return QString::fromStdString(problem->message);
    default: return {};
  }
}

QVariant ZQProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Severity: return tr("Severity");
    case Line: return tr("Line");
    case Record: return tr("Record");
    case Kind: return tr("Kind");
    case Message: return tr("Message");
    default: return {};
  }
}
