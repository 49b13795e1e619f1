// The real-widget tests need a QApplication before any test runs; ctest
// runs them on the offscreen platform.

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // ctest asks for the list of tests without its test environment; the
  // tests never need a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Keep the tests' settings (the recent-documents list) out of the user's.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("FernlowTests"));
  QApplication::setApplicationName(QStringLiteral("FernlowTests"));
  return RUN_ALL_TESTS();
}
