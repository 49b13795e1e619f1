#pragma once
// The viewer's window: it builds the widgets, the models and the view
// ports, hands them to the controller and turns user actions into
// controller calls. It decides nothing itself.

#include <QMainWindow>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeView;
class ZQFernlowController;
class ZQProblemsDock;
struct ZQProblem;
class ZQGridDelegate;
class ZQPedigreeView;
class ZQPersonPageView;
class ZQPersonTableModel;
class ZQQtCheckBoxPort;
class ZQQtLabelPort;
class ZQQtOpenPanelPort;
class ZQQtOutlinePort;
class ZQQtPersonPagePort;
class ZQQtRecentDocumentsPort;
class ZQQtSearchFieldPort;
class ZQQtSegmentedControlPort;
class ZQQtTablePort;
class ZQQtWindowPort;
class ZQRecordOutlineModel;
class ZQSearchBox;
class ZQTableKeyboard;
class ZQWindowSettings;

class ZQMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ZQMainWindow(QWidget* parent = nullptr);
  ~ZQMainWindow() override;

  // A file handed to the program from outside: the command line, a drop,
  // the desktop or the Open Recent menu. Ignored while a load runs.
  void openRequest(const QString& path);

  ZQFernlowController& controller() { return *controller_; }
  QTableView* personTable() const { return table_; }
  QTreeView* personOutline() const { return outline_; }
  QLineEdit* searchField() const { return searchField_; }
  QCheckBox* checkBox() const { return checkBox_; }
  QLabel* pathLabel() const { return pathLabel_; }
  QToolButton* backButton() const { return backButton_; }
  QToolButton* forwardButton() const { return forwardButton_; }
  QMenu* recentMenu() const { return recentMenu_; }
  ZQSearchBox* searchBox() const { return searchBox_; }
  ZQTableKeyboard* tableKeyboard() const { return tableKeyboard_; }
  // False at the first start, when no stored settings were there to restore.
  bool restoredSettings() const { return restoredSettings_; }
  ZQProblemsDock* problemsDock() const { return problemsDock_; }
  QLabel* statusSummary() const { return statusSummary_; }
  // The tabs beside the table: Person (the page), Record (the outline), Tree (the chart).
  QTabWidget* detailTabs() const { return detailTabs_; }
  ZQPersonPageView* personPageView() const { return personPageView_; }
  ZQPedigreeView* pedigreeView() const { return pedigreeView_; }
  QSpinBox* generationsBox() const { return generationsBox_; }
  QSplitter* splitter() const { return splitter_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWidgets();
  // The Person, Record and Tree tabs; the outline must exist.
  QWidget* buildDetailTabs(QWidget* parent);
  void buildMenus();
  void connectActions();
  void buildEverydayMenus();
  void restoreSettings();
  // The problems panel and the status bar (ZQMainWindowProblems.cpp).
  void buildProblemsViews();
  void showProblems();
  void showRecordOfProblem(const ZQProblem& problem);

  QTableView* table_ = nullptr;
  QTreeView* outline_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QCheckBox* checkBox_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QToolButton* backButton_ = nullptr;
  QToolButton* forwardButton_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  ZQProblemsDock* problemsDock_ = nullptr;
  QLabel* statusSummary_ = nullptr;
  QLabel* statusDecoding_ = nullptr;
  QTabWidget* detailTabs_ = nullptr;
  ZQPersonPageView* personPageView_ = nullptr;
  ZQPedigreeView* pedigreeView_ = nullptr;
  QSpinBox* generationsBox_ = nullptr;

  ZQPersonTableModel* tableModel_ = nullptr;
  ZQRecordOutlineModel* outlineModel_ = nullptr;
  ZQGridDelegate* gridDelegate_ = nullptr;

  std::unique_ptr<ZQQtTablePort> tablePort_;
  std::unique_ptr<ZQQtOutlinePort> outlinePort_;
  std::unique_ptr<ZQQtSearchFieldPort> searchPort_;
  std::unique_ptr<ZQQtCheckBoxPort> checkBoxPort_;
  std::unique_ptr<ZQQtLabelPort> labelPort_;
  std::unique_ptr<ZQQtSegmentedControlPort> segmentsPort_;
  std::unique_ptr<ZQQtWindowPort> windowPort_;
  std::unique_ptr<ZQQtOpenPanelPort> openPanelPort_;
  std::unique_ptr<ZQQtRecentDocumentsPort> recentPort_;
  std::unique_ptr<ZQQtPersonPagePort> personPagePort_;
  std::unique_ptr<ZQFernlowController> controller_;
  ZQSearchBox* searchBox_ = nullptr;
  ZQTableKeyboard* tableKeyboard_ = nullptr;
  std::unique_ptr<ZQWindowSettings> settings_;
  bool restoredSettings_ = false;
};
