/*
 * Builds the problems panel and turns what the user does into calls on its model. A change in
 * either filter control sends the values of both to the model, and header clicks reach the model's
 * sort through the view. A double click or Return goes through activate(), which finds the problem
 * of the row and emits it. The dock keeps no problems itself but hands the list on.
 */
#include "ZQProblemsDock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "ZQProblemList.h"
#include "ZQProblemsModel.h"

ZQProblemsDock::ZQProblemsDock(QWidget* parent) : QDockWidget(tr("Problems"), parent) {
  setObjectName("problemsDock");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* bar = new QHBoxLayout;
  severity_ = new QComboBox(body);
  // The item data is what setFilter() takes: -1 lets any severity pass, the others are the enum's
  // own values.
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
  table_ = new QTableView(body);
  table_->setModel(model_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(-1, Qt::AscendingOrder);  // file order until a header is clicked
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  // These are for severity, line, record and kind; the message column comes last and stretches
  // over the rest.
  const int widths[] = {90, 60, 80, 150};
  for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) table_->setColumnWidth(column, widths[column]);
  table_->installEventFilter(this);
  layout->addWidget(table_, 1);
  setWidget(body);

  const auto refilter = [this] { model_->setFilter(severity_->currentData().toInt(), text_->text()); };
  // Connected only after the combo box is filled, so adding its items does not run the filter.
  connect(severity_, &QComboBox::currentIndexChanged, this, refilter);
  connect(text_, &QLineEdit::textChanged, this, refilter);
  connect(table_, &QTableView::doubleClicked, this, &ZQProblemsDock::activate);
}

void ZQProblemsDock::setProblems(const ZQProblemList* problems) { model_->setProblems(problems); }

void ZQProblemsDock::activate(const QModelIndex& index) {
  // A row number depends on the current filter and sort, so only the model can turn it into a
  // problem; a row it does not have gives null and nothing is emitted.
  if (const ZQProblem* problem = model_->problemAt(index.row())) emit problemActivated(*problem);
}

bool ZQProblemsDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentIndex().isValid()) {
      activate(table_->currentIndex());
      // Returning true ends the event here, so the table does not handle the same key again.
      return true;
    }
  }
  return QDockWidget::eventFilter(watched, event);
}
