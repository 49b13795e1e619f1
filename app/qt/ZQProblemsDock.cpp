#include "ZQProblemsDock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ZQProblemList.h"
#include "ZQProblemsModel.h"

namespace {

// Keeps the rows of the chosen severity whose record, kind or message holds the text.
class ProblemsFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void setSeverity(int severity) {  // -1: all, else a ZQProblemSeverity
    severity_ = severity;
    invalidateFilter();
  }
  void setText(const QString& text) {
    text_ = text;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    const auto* model = static_cast<const ZQProblemsModel*>(sourceModel());
    const ZQProblem* problem = model->problemAt(row);
    if (!problem) return false;
    if (severity_ >= 0 && static_cast<int>(problem->severity) != severity_) return false;
    if (text_.isEmpty()) return true;
    for (const std::string* field : {&problem->message, &problem->key, &problem->kind})
      if (QString::fromStdString(*field).contains(text_, Qt::CaseInsensitive)) return true;
    return false;
  }

 private:
  int severity_ = -1;
  QString text_;
};

}  // namespace

ZQProblemsDock::ZQProblemsDock(QWidget* parent) : QDockWidget(tr("Problems"), parent) {
  setObjectName("problemsDock");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* bar = new QHBoxLayout;
  severity_ = new QComboBox(body);
  severity_->addItem(tr("All problems"), -1);
  severity_->addItem(tr("Errors"), static_cast<int>(ZQProblemSeverity::Error));
  severity_->addItem(tr("Warnings"), static_cast<int>(ZQProblemSeverity::Warning));
  text_ = new QLineEdit(body);
  text_->setPlaceholderText(tr("Filter problems"));
  text_->setClearButtonEnabled(true);
  text_->setMaximumWidth(320);
  bar->addWidget(severity_);
  bar->addWidget(text_);
  bar->addStretch(1);
  layout->addLayout(bar);

  model_ = new ZQProblemsModel(this);
  auto* filter = new ProblemsFilter(this);
  filter->setSourceModel(model_);
  filter->setSortRole(ZQProblemsModel::kSortRole);
  filter_ = filter;
  table_ = new QTableView(body);
  table_->setModel(filter_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(-1, Qt::AscendingOrder);  // file order until a header is clicked
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {90, 60, 80, 150};
  for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) table_->setColumnWidth(column, widths[column]);
  table_->installEventFilter(this);
  layout->addWidget(table_, 1);
  setWidget(body);

  connect(severity_, &QComboBox::currentIndexChanged, this,
          [this, filter] { filter->setSeverity(severity_->currentData().toInt()); });
  connect(text_, &QLineEdit::textChanged, this, [filter](const QString& text) { filter->setText(text); });
  connect(table_, &QTableView::doubleClicked, this, &ZQProblemsDock::activate);
}

void ZQProblemsDock::setProblems(const ZQProblemList* problems) { model_->setProblems(problems); }

void ZQProblemsDock::activate(const QModelIndex& index) {
  if (const ZQProblem* problem = model_->problemAt(filter_->mapToSource(index).row())) emit problemActivated(*problem);
}

bool ZQProblemsDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentIndex().isValid()) {
      activate(table_->currentIndex());
      return true;
    }
  }
  return QDockWidget::eventFilter(watched, event);
}
