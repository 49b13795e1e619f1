// Every test of the window starts with a settings store of its own, empty,
// so that what one window remembers (its size, columns, check box, recent
// files) never reaches the next test's window.

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

class FreshSettings : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    folder_ = std::filesystem::temp_directory_path() /
              ("fernlow-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const QString path = QString::fromStdString(folder_.string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
  int counter_ = 0;
};

// Registered before main runs the tests; gtest owns the listener.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  return true;
}();

}  // namespace
