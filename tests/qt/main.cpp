// The real-widget tests need a QApplication before any test runs; ctest
// runs them on the offscreen platform.

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Keep the tests' settings (the recent-documents list) out of the user's.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowTests"));
  QApplication::setApplicationName(QStringLiteral("FernlowTests"));
  return RUN_ALL_TESTS();
}
