/*
 * Shows a filtered and sorted selection of a problem list that it does not own. A new list, filter
 * or sort order is stored first, and then rebuildRows() works out rows_ again from the whole list,
 * inside a model reset. Everything shown goes through problemAt(), which maps a row to a position
 * in the list. Those positions are only good for the list as it was at the last rebuild, so a
 * changed list must be set again.
 */
#include "ZQProblemsModel.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "ZQProblemList.h"

namespace {

// Bytes outside A to Z pass unchanged, so the bytes of UTF-8 letters such as "É" match only
// themselves.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` holds `lowerNeedle`, ignoring ASCII case.
bool holds(const std::string& text, const std::string& lowerNeedle) {
  // Only the text is lowered here, so the needle must already be lower case, as setFilter() makes
  // it: "date" is found in "Bad DATE", but "DATE" would not be.
  const auto found = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                 [](char a, char b) { return asciiLower(a) == b; });
  return found != text.end();
}

// The order of two problems by a column.
bool comesBefore(const ZQProblem& a, const ZQProblem& b, int column) {
  switch (column) {
    case ZQProblemsModel::Severity: return a.severity < b.severity;
    case ZQProblemsModel::Line: return a.line < b.line;
    case ZQProblemsModel::Record: return a.key < b.key;
    case ZQProblemsModel::Kind: return a.kind < b.kind;
    case ZQProblemsModel::Message: return a.message < b.message;
    // For an unknown column no problem comes before another, so the stable sort leaves the order
    // alone.
    default: return false;
  }
}

}  // namespace

ZQProblemsModel::ZQProblemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ZQProblemsModel::setProblems(const ZQProblemList* problems) {
  beginResetModel();
  problems_ = problems;
  rebuildRows();
  endResetModel();
}

void ZQProblemsModel::setFilter(int severity, const QString& text) {
  beginResetModel();
  severity_ = severity;
  text_ = text.toStdString();
  std::transform(text_.begin(), text_.end(), text_.begin(), asciiLower);
  rebuildRows();
  endResetModel();
}

void ZQProblemsModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  sortColumn_ = column;
  sortOrder_ = order;
  rebuildRows();
  endResetModel();
}

bool ZQProblemsModel::accepts(const ZQProblem& problem) const {
  if (severity_ >= 0 && static_cast<int>(problem.severity) != severity_) return false;
  // An empty filter text accepts the problem without searching; otherwise one match in any of the
  // three texts is enough.
  return text_.empty() || holds(problem.message, text_) || holds(problem.key, text_) || holds(problem.kind, text_);
}

// Starts from the list's own order each time, not from the last sort, so sorting by column -1
// brings that order back.
void ZQProblemsModel::rebuildRows() {
  rows_.clear();
  if (!problems_) return;
  const std::vector<ZQProblem>& all = problems_->problems();
  rows_.reserve(all.size());
  for (uint32_t i = 0; i < all.size(); ++i)
    if (accepts(all[i])) rows_.push_back(i);
  if (sortColumn_ < 0) return;
  // Stable, so equal problems stay in line order; descending reverses the key only.
  const int column = sortColumn_;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // With positions 0, 2 and 3 accepted and the keys B, A and B, ascending gives 2, 0, 3 and
  // descending gives 0, 3, 2. Swapping the arguments keeps 0 before 3 both times, which reversing
  // the sorted result would not.
  std::stable_sort(rows_.begin(), rows_.end(), [&all, column, descending](uint32_t a, uint32_t b) {
    return descending ? comesBefore(all[b], all[a], column) : comesBefore(all[a], all[b], column);
  });
}

const ZQProblem* ZQProblemsModel::problemAt(int row) const {
  if (!problems_ || row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
  return &(*problems_)[rows_[static_cast<size_t>(row)]];
}

int ZQProblemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ZQProblemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ZQProblemsModel::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, for which problemAt() gives null.
  const ZQProblem* problem = problemAt(index.row());
  if (!problem) return {};
  if (role == Qt::DecorationRole && index.column() == Severity) {
    // Made at the first request and then kept, since the style can be asked only once the
    // application exists.
    static const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return problem->severity == ZQProblemSeverity::Error ? error : warning;
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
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
