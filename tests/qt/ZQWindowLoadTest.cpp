// The window's load on its worker: Cancel on the progress dialog, and a
// load that runs out of memory under a limit on the address space. Both
// leave the open file and the window as they were.

#include <sys/resource.h>
#include <unistd.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "TestSupport.h"
#include "ZQMainWindow.h"
#include "app/ZQViewerFixture.h"

namespace {

// Enough persons that reading them takes a while and a lot of memory.
std::string manyPersons(int persons) {
  std::string text = "0 HEAD\n";
  for (int n = 1; n <= persons; ++n)
    text += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME Name" + std::to_string(n) + " /Surname/\n1 NOTE a note\n";
  return text + "0 TRLR\n";
}

// The process's address space now, in bytes.
rlim_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

class ZQWindowLoadTest : public testing::Test {
 protected:
  ZQWindowLoadTest() : small(kFamilyFile) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.openRequest(QString::fromStdString(small.path()));
  }

  int rows() { return window.personTable()->model()->rowCount(); }

  // Runs `act` on the first modal dialog that comes up, from the event loop.
  void onModalDialog(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(&window);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, &window, [timer, act] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        timer->stop();
        timer->deleteLater();
        act(modal);
      }
    });
    timer->start();
  }

  ZQTempFile small;
  ZQMainWindow window;
};

}  // namespace

TEST_F(ZQWindowLoadTest, CancelLeavesTheWindowAsItWas) {
  ZQTempFile large(manyPersons(100000), "large.ged");
  bool cancelled = false;
  onModalDialog([&cancelled](QWidget* modal) {
    auto* progress = qobject_cast<QProgressDialog*>(modal);
    ASSERT_NE(progress, nullptr);
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    cancelled = true;
  });
  window.openRequest(QString::fromStdString(large.path()));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(rows(), 7);
  EXPECT_EQ(window.pathLabel()->text().toStdString(), small.path());

  // The next open waits for the cancelled load and then works as usual.
  window.openRequest(QString::fromStdString(large.path()));
  EXPECT_EQ(rows(), 100000);
}

namespace {

// In a process of its own (see below): opens the small file, then the
// large one with room for its bytes but not for the text decoded from them.
// Says on standard error what it saw; exits with 0 only when all was right.
void openUnderAMemoryLimit() {
  ZQTempFile small(kFamilyFile);
  ZQTempFile large(manyPersons(300000), "large.ged");
  ZQMainWindow window;
  window.show();
  window.openRequest(QString::fromStdString(small.path()));

  rlimit before{};
  getrlimit(RLIMIT_AS, &before);
  const rlimit tight{addressSpaceInUse() + (48u << 20), before.rlim_max};
  setrlimit(RLIMIT_AS, &tight);
  window.openRequest(QString::fromStdString(large.path()));
  setrlimit(RLIMIT_AS, &before);

  // The message comes once the open request is over.
  QString message;
  QTimer::singleShot(0, [&message] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = box->text();
      box->accept();
    }
  });
  QTest::qWait(200);
  const int rows = window.personTable()->model()->rowCount();
  const bool samePath = window.pathLabel()->text().toStdString() == small.path();
  std::fprintf(stderr, "message: %s\nrows: %d\nsame path: %d\n", qPrintable(message), rows, samePath);
  std::fflush(stderr);
  std::_Exit(message == "Not enough memory to open large.ged." && rows == 7 && samePath ? 0 : 1);
}

}  // namespace

// A memory limit holds for the whole process, so the test runs in a fresh
// one, which gtest starts for a death test.
TEST(ZQWindowLoadDeathTest, RunningOutOfMemoryIsAMessageAndTheWindowStays) {
#if defined(FERNLOW_SANITIZER_RESERVES_ADDRESS_SPACE)
  GTEST_SKIP() << "the sanitizer needs more address space than any limit leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(openUnderAMemoryLimit(), testing::ExitedWithCode(0),
              "message: Not enough memory to open large\\.ged\\.\\srows: 7\\ssame path: 1");
}
