// The main window's problems panel and status bar: kept apart from the
// rest of the window's set-up, which other features also change.

#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

#include "ZQFernlowController.h"
#include "ZQGedcomNode.h"
#include "ZQGedcomRecordSet.h"
#include "ZQMainWindow.h"
#include "ZQProblemsDock.h"
#include "ZQRecordOutlineModel.h"
#include "ZQStatusSummary.h"

namespace {

// A status bar label that opens the problems panel when clicked.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QObject::tr("Show the problems panel"));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) clicked_();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> clicked_;
};

// The node of the shown record that stands on `line`, or null.
const ZQNode* nodeOnLine(const ZQNode* root, int32_t line) {
  if (!root || line <= 0) return nullptr;
  std::vector<const ZQNode*> pending{root};
  while (!pending.empty()) {
    const ZQNode* node = pending.back();
    pending.pop_back();
    if (static_cast<const ZQGedcomNode*>(node)->lineNumber() == line) return node;
    if (node->children())
      for (const ZQNodeRef& child : *node->children()) pending.push_back(child.get());
  }
  return nullptr;
}

}  // namespace

void ZQMainWindow::buildProblemsViews() {
  problemsDock_ = new ZQProblemsDock(this);
  addDockWidget(Qt::BottomDockWidgetArea, problemsDock_);
  problemsDock_->hide();
  QMenu* view = menuBar()->addMenu(tr("&View"));
  QAction* toggle = problemsDock_->toggleViewAction();
  toggle->setText(tr("&Problems"));
  view->addAction(toggle);

  statusSummary_ = new ClickableLabel(this, [this] {
    problemsDock_->show();
    problemsDock_->raise();
  });
  statusSummary_->setObjectName("statusSummary");
  statusDecoding_ = new QLabel(this);
  statusDecoding_->setObjectName("statusDecoding");
  statusBar()->addWidget(statusSummary_, 1);
  statusBar()->addPermanentWidget(statusDecoding_);

  connect(problemsDock_, &ZQProblemsDock::problemActivated, this,
          [this](const ZQProblem& problem) { showRecordOfProblem(problem); });
}

void ZQMainWindow::showProblems() {
  const ZQProblemList& problems = controller_->problems();
  problemsDock_->setProblems(&problems);
  statusSummary_->setText(QString::fromStdString(ZQStatusSummary::line(controller_->gedcomRecords(), problems)));
  statusDecoding_->setText(QString::fromStdString(problems.decoding()));
  // Hidden until there are problems, unless the user opened it.
  if (!problems.empty()) problemsDock_->show();
}

void ZQMainWindow::showRecordOfProblem(const ZQProblem& problem) {
  const ZQGedcomRecordSet* records = controller_->gedcomRecords();
  if (!records || problem.key.empty()) return;
  const ZQText key = fromUtf8(problem.key);
  if (!records->indiWithKey(key)) {
    // Families, sources and other records: the controller's operation that
    // shows any record by key with a line selected goes here.
    return;
  }
  // A person, as a click on its row shows it.
  controller_->selectPerson(key, true, true);
  auto* model = static_cast<ZQRecordOutlineModel*>(outline_->model());
  const QModelIndex index = model->indexOfItem(nodeOnLine(controller_->selectedRoot(), problem.line));
  if (!index.isValid()) return;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) outline_->expand(parent);
  outline_->setCurrentIndex(index);
  outline_->scrollTo(index);
}
