/*
 * Builds the main window and joins its widgets to the controller. Each widget the controller works
 * with is wrapped in a port; the controller sees just the ports, while the signals connected here
 * turn clicks, menu commands and dropped files into controller calls. Where such a call carries no
 * argument, the port is told first what was clicked. Construction order matters: widgets and
 * menus, then ports, then the controller, then signals and saved settings. Opening, reloading and
 * closing a document are ignored while a load is running.
 */
#include "ZQMainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QStatusBar>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ZQAboutDialog.h"
#include "ZQFernlowController.h"
#include "ZQGridDelegate.h"
#include "ZQPedigreeView.h"
#include "ZQPersonPageView.h"
#include "ZQPersonTableModel.h"
#include "ZQQtCheckBoxPort.h"
#include "ZQQtLabelPort.h"
#include "ZQQtOpenPanelPort.h"
#include "ZQQtOutlinePort.h"
#include "ZQQtPersonPagePort.h"
#include "ZQQtRecentDocumentsPort.h"
#include "ZQQtSearchFieldPort.h"
#include "ZQQtSegmentedControlPort.h"
#include "ZQQtTablePort.h"
#include "ZQQtText.h"
#include "ZQQtWindowPort.h"
#include "ZQValidateMenu.h"
#include "ZQRecordOutlineModel.h"
#include "ZQSearchBox.h"
#include "ZQTableKeyboard.h"
#include "ZQWindowSettings.h"

namespace {

// The first local file among dropped URLs, or empty.
QString droppedFile(const QMimeData* mime) {
  // A drag may carry no URLs at all, or just web addresses; both give the empty string that the
  // drag and drop handlers test for.
  if (!mime || !mime->hasUrls()) return QString();
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return QString();
}

// A message in the status bar covers the persons count; it goes after this.
constexpr int kStatusMessageMilliseconds = 5000;

}  // namespace

// The steps depend on each other: the ports need the widgets and the recent menu made first, and
// the controller needs the ports. Lambdas connected in buildMenus() use windowPort_ and
// controller_ before these exist, which works because they read the members when triggered, not
// when connected.
ZQMainWindow::ZQMainWindow(QWidget* parent) : QMainWindow(parent) {
  buildWidgets();
  buildMenus();
  buildProblemsViews();

  tablePort_ = std::make_unique<ZQQtTablePort>(table_, tableModel_, gridDelegate_);
  outlinePort_ = std::make_unique<ZQQtOutlinePort>(outline_, outlineModel_);
  searchPort_ = std::make_unique<ZQQtSearchFieldPort>(searchField_);
  checkBoxPort_ = std::make_unique<ZQQtCheckBoxPort>(checkBox_);
  labelPort_ = std::make_unique<ZQQtLabelPort>(pathLabel_);
  segmentsPort_ = std::make_unique<ZQQtSegmentedControlPort>(backButton_, forwardButton_);
  windowPort_ = std::make_unique<ZQQtWindowPort>(this, [this] { table_->setFocus(Qt::OtherFocusReason); });
  windowPort_->setProblemsChanged([this] { showProblems(); });
  openPanelPort_ = std::make_unique<ZQQtOpenPanelPort>(this);
  // The open dialog starts in the folder of the file that is open.
  openPanelPort_->setStartFolder([this] {
    // This callback is set before the controller is made, hence the null test. With no open
    // document it returns an empty string instead of a folder.
    ZQOptText path = controller_ ? controller_->openPath() : std::nullopt;
    return path ? QFileInfo(toQString(*path)).absolutePath() : QString();
  });
  recentPort_ = std::make_unique<ZQQtRecentDocumentsPort>(recentMenu_, [this](const QString& path) { openRequest(path); });
  personPagePort_ = std::make_unique<ZQQtPersonPagePort>(personPageView_, pedigreeView_, detailTabs_, outline_);

  // The controller gets plain pointers here; the window keeps the ports, so they have to live as
  // long as the controller uses them.
  ZQFernlowViews views;
  views.personTable = tablePort_.get();
  views.personOutline = outlinePort_.get();
  views.searchField = searchPort_.get();
  views.checkBox = checkBoxPort_.get();
  views.pathLabel = labelPort_.get();
  views.backForwardButton = segmentsPort_.get();
  views.window = windowPort_.get();
  views.openPanel = openPanelPort_.get();
  views.recentDocuments = recentPort_.get();
  views.personPage = personPagePort_.get();
  controller_ = std::make_unique<ZQFernlowController>(views);
  // The page port and the two models had to exist before the controller, so they get their pointer
  // back to it afterwards.
  personPagePort_->setController(controller_.get());
  tableModel_->setController(controller_.get());
  outlineModel_->setController(controller_.get());

  controller_->setFallsBackToWordSearch(true);
  tableKeyboard_ = new ZQTableKeyboard(table_, tablePort_.get(), controller_.get());
  searchBox_ = new ZQSearchBox(
      searchField_, searchPort_.get(), controller_.get(),
      [this](const QString& message) {
        if (message.isEmpty())
          statusBar()->clearMessage();
        else
          statusBar()->showMessage(message, kStatusMessageMilliseconds);
      },
      [this] { table_->setFocus(Qt::OtherFocusReason); });
  buildEverydayMenus();

  connectActions();
  // Called once the ports and signals are in place. The settings come after it, since restoring
  // them may switch the mode of the controller.
  controller_->awakeFromNib();
  restoreSettings();
  QApplication::setQuitOnLastWindowClosed(controller_->applicationShouldTerminateAfterLastWindowClosed());
  // Qt sends file open events to the application object, not to a window, so the filter has to sit
  // there. It then sees the events of other objects too and must pass on what it doesn't handle.
  qApp->installEventFilter(this);
}

ZQMainWindow::~ZQMainWindow() {
  // Saved before the models are detached, because a table without a model has no columns whose
  // widths could be read.
  settings_->save();
  qApp->removeEventFilter(this);
  // The views must stop asking before the controller and its document go.
  table_->setModel(nullptr);
  outline_->setModel(nullptr);
}

void ZQMainWindow::buildWidgets() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* bar = new QHBoxLayout;
  backButton_ = new QToolButton(central);
  backButton_->setToolTip(tr("Back"));
  backButton_->setEnabled(false);
  forwardButton_ = new QToolButton(central);
  forwardButton_->setToolTip(tr("Forward"));
  forwardButton_->setEnabled(false);
  searchField_ = new QLineEdit(central);
  searchField_->setPlaceholderText(tr("Search names"));
  searchField_->setClearButtonEnabled(true);
  searchField_->setMaximumWidth(320);
  checkBox_ = new QCheckBox(tr("Raw GEDCOM"), central);
  // This is the state restoreSettings() compares with to find out whether the saved mode differs.
  checkBox_->setChecked(true);
  bar->addWidget(backButton_);
  bar->addWidget(forwardButton_);
  bar->addSpacing(12);
  bar->addWidget(searchField_);
  bar->addStretch(1);
  bar->addWidget(checkBox_);
  layout->addLayout(bar);

  tableModel_ = new ZQPersonTableModel(this);
  table_ = new QTableView(central);
  table_->setModel(tableModel_);
  gridDelegate_ = new ZQGridDelegate(table_);
  table_->setItemDelegate(gridDelegate_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own sorting stays off: a header click goes to the controller, which decides the order.
  // The header is made clickable separately below, so that it still reports clicks.
  table_->setSortingEnabled(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setWordWrap(false);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // Section -1 means no column, so no arrow shows at first.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  // The first start fits a 1366x768 screen with all eight columns in view;
  // the key column is fitted to the keys of each file (ZQQtTablePort).
  const int widths[] = {56, 165, 48, 110, 48, 110, 130, 130};
  // The columns exist because the model was set above. The widths add up to 797, which fits the
  // 860 given to the table's side of the splitter below; the last column stretches over what is
  // left.
  for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) table_->setColumnWidth(column, widths[column]);

  outlineModel_ = new ZQRecordOutlineModel(this);
  outline_ = new QTreeView(central);
  outline_->setModel(outlineModel_);
  outline_->setHeaderHidden(true);
  outline_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lets the tree take one row's height for all of them instead of measuring each, which holds
  // only while no row is taller than the others.
  outline_->setUniformRowHeights(true);

  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->addWidget(table_);
  // The outline must already exist here, as buildDetailTabs() puts it into its second tab and so
  // takes it over from the central widget.
  splitter_->addWidget(buildDetailTabs(central));
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);
  splitter_->setSizes({860, 400});
  layout->addWidget(splitter_, 1);

  pathLabel_ = new QLabel(central);
  pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(pathLabel_);

  setCentralWidget(central);
  setAcceptDrops(true);
  resize(1280, 700);
}

// The tab order is Person (0), Record (1), Tree (2), and the Person tab is in front at first. The
// personPageView_, pedigreeView_ and generationsBox_ members are set here, so ports and signals
// that use them have to come later.
QWidget* ZQMainWindow::buildDetailTabs(QWidget* parent) {
  detailTabs_ = new QTabWidget(parent);
  personPageView_ = new ZQPersonPageView(detailTabs_);
  detailTabs_->addTab(personPageView_, tr("Person"));
  detailTabs_->addTab(outline_, tr("Record"));

  auto* tree = new QWidget(detailTabs_);
  auto* treeLayout = new QVBoxLayout(tree);
  treeLayout->setContentsMargins(4, 4, 4, 4);
  auto* controls = new QHBoxLayout;
  generationsBox_ = new QSpinBox(tree);
  generationsBox_->setRange(ZQFernlowController::kMinPedigreeGenerations, ZQFernlowController::kMaxPedigreeGenerations);
  // Neither the controller nor the connection to it exists yet, so setting this value calls
  // nothing.
  generationsBox_->setValue(4);
  controls->addWidget(new QLabel(tr("Generations:"), tree));
  controls->addWidget(generationsBox_);
  controls->addStretch(1);
  controls->addWidget(new QLabel(tr("Wheel or +/− to zoom, 0 to fit"), tree));
  treeLayout->addLayout(controls);
  pedigreeView_ = new ZQPedigreeView(tree);
  treeLayout->addWidget(pedigreeView_, 1);
  detailTabs_->addTab(tree, tr("Tree"));
  detailTabs_->setCurrentIndex(0);
  return detailTabs_;
}

void ZQMainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* open = file->addAction(tr("&Open…"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open, &QAction::triggered, this, [this] {
    // The shortcut still works during a load, so the test is made on each trigger rather than by
    // disabling the action. Quit has no such test.
    if (!windowPort_->isLoading()) controller_->openDocument();
  });
  recentMenu_ = file->addMenu(tr("Open &Recent"));
  file->addSeparator();
  QAction* quit = file->addAction(tr("&Quit"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quit, &QAction::triggered, this, [this] { controller_->quit(); });

  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  ZQValidateMenu::addTo(tools, this);
}

void ZQMainWindow::connectActions() {
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // The controller call passes no row, so the port has to record the clicked index first.
    tablePort_->noteClick(index);
    controller_->tableCellClicked();
  });
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
    const std::vector<ZQText>& identifiers = ZQPersonTableModel::columnIdentifiers();
    // The logical index names the column even if the columns have been moved, and it is checked
    // before it is used to index the identifiers.
    if (logical >= 0 && logical < static_cast<int>(identifiers.size())) {
      controller_->tableViewDidClickTableColumn(identifiers[static_cast<size_t>(logical)]);
    }
    // The header moves its arrow by itself on a click; this puts back the port's own state, also
    // when the index was out of range.
    tablePort_->restoreIndicator();
  });
  connect(checkBox_, &QCheckBox::clicked, this, [this] { controller_->changeMode(); });
  connect(backButton_, &QToolButton::clicked, this, [this] {
    // The two buttons act as segments of one control, 0 for back and 1 for forward. navigate()
    // takes no direction, so the segment has to be noted before the call.
    segmentsPort_->noteClick(0);
    controller_->navigate();
  });
  connect(forwardButton_, &QToolButton::clicked, this, [this] {
    segmentsPort_->noteClick(1);
    controller_->navigate();
  });
  // In labelled mode a row's text depends on whether it is expanded.
  connect(outline_, &QTreeView::expanded, outlineModel_, &ZQRecordOutlineModel::itemChanged);
  connect(outline_, &QTreeView::collapsed, outlineModel_, &ZQRecordOutlineModel::itemChanged);
  // A double click or Return on a line whose value is a link shows the record.
  connect(outline_, &QTreeView::activated, this,
          [this](const QModelIndex& index) { controller_->followLink(outlineModel_->itemOf(index)); });
  // A person clicked on the page and one clicked in the tree take the same path, by key.
  auto showPerson = [this](const QString& key) { controller_->showRecord(fromQString(key)); };
  connect(personPageView_, &ZQPersonPageView::personClicked, this, showPerson);
  connect(pedigreeView_, &ZQPedigreeView::personClicked, this, showPerson);
  connect(generationsBox_, &QSpinBox::valueChanged, this,
          [this](int generations) { controller_->setPedigreeGenerations(generations); });
}

void ZQMainWindow::openRequest(const QString& path) {
  // Recent files, drops and desktop requests all pass through here, so this one test covers them.
  // A request made during a load is dropped, not queued, and isn't noted as recent.
  if (windowPort_->isLoading()) return;
  controller_->applicationOpenFile(fromQString(path));
  // A file from the command line, a drop or the desktop is a recent one too.
  recentPort_->noteNewRecentDocument(fromQString(path));
}

void ZQMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop unless the drag was accepted here, so web links and plain text are turned
  // away already while hovering.
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ZQMainWindow::dropEvent(QDropEvent* event) {
  QString path = droppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  openRequest(path);
}

bool ZQMainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A desktop that hands over a file while the program runs.
  if (event->type() == QEvent::FileOpen) {
    auto* open = static_cast<QFileOpenEvent*>(event);
    // An event without a file name goes on to the base class; returning true for the others ends
    // their handling here.
    if (!open->file().isEmpty()) {
      openRequest(open->file());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ZQMainWindow::buildEverydayMenus() {
  // The File menu isn't kept in a member, so it is found as the parent of its Open Recent submenu.
  // Without one, Reload and Close are left out and the other menus are still built.
  QMenu* file = recentMenu_->parentWidget() ? qobject_cast<QMenu*>(recentMenu_->parentWidget()) : nullptr;
  if (file) {
    QAction* reload = new QAction(tr("Re&load"), this);
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    connect(reload, &QAction::triggered, this, [this] {
      if (!windowPort_->isLoading()) controller_->reloadDocument();
    });
    QAction* close = new QAction(tr("&Close"), this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, [this] {
      if (!windowPort_->isLoading()) controller_->closeDocument();
    });
    // After Open Recent, before the separator and Quit.
    QAction* afterRecent = nullptr;
    const QList<QAction*> actions = file->actions();
    // The bound i + 1 keeps the read of the next action inside the list. With Open, Open Recent,
    // separator and Quit, the match at 1 gives the separator at 2, and the new actions go before
    // it. Were Open Recent last, the null pointer would make insertActions() append them.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
      if (actions[i] == recentMenu_->menuAction()) afterRecent = actions[i + 1];
    file->insertActions(afterRecent, {reload, close});
  }

  QMenu* go = menuBar()->addMenu(tr("&Go"));
  QAction* back = go->addAction(tr("&Back"));
  back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  // Takes the same two steps as the toolbar button, in the same order; Forward below does so with
  // segment 1.
  connect(back, &QAction::triggered, this, [this] {
    segmentsPort_->noteClick(0);
    controller_->navigate();
  });
  QAction* forward = go->addAction(tr("&Forward"));
  forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  connect(forward, &QAction::triggered, this, [this] {
    segmentsPort_->noteClick(1);
    controller_->navigate();
  });
  go->addSeparator();
  QAction* find = go->addAction(tr("&Find Person…"));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(find, &QAction::triggered, this, [this] { searchBox_->focusField(); });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  connect(help->addAction(tr("&About Fernlow")), &QAction::triggered, this, [this] { ZQAboutDialog::show(this); });
}

// Has to run in the constructor, since the destructor saves through the settings_ object made
// here.
void ZQMainWindow::restoreSettings() {
  settings_ = std::make_unique<ZQWindowSettings>(this, splitter_, table_, detailTabs_, checkBox_);
  const bool raw = checkBox_->isChecked();
  restoredSettings_ = settings_->restore();
  // The controller follows the check box, as after a click on it.
  if (checkBox_->isChecked() != raw) controller_->changeMode();
}
