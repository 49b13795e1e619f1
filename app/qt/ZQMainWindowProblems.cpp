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
  if (!controller_->gedcomRecords() || problem.key.empty()) return;
  // A person as a click on its row shows it, any other record in the
  // outline; the problem's line selected.
  const std::optional<int32_t> line = problem.line > 0 ? std::optional<int32_t>(problem.line) : std::nullopt;
  controller_->showRecord(fromUtf8(problem.key), line);
}
