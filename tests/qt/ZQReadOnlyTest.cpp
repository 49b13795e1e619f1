// Fernlow is a viewer: opening, browsing and validating a file leave the
// file as it was, and the program writes nothing but its own settings.

#include <sys/stat.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Opens a copy of a large family file, browses, searches and validates it, and then compares its
// bytes, modification time and folder with what they were before. While the window lives,
// IsolatedHome points the home, XDG and temporary folders at one empty folder, so that stray files
// turn up there. The order matters: the window is destroyed first, then the folder is listed, and
// only then is the old environment put back.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Catches a file that was rewritten with the same bytes, which comparing contents would miss.
timespec modificationTime(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mtim;
}

std::vector<std::string> filesBelow(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), dir).string());
  // Directory iteration has no fixed order, so the names are sorted to compare as a list. Folders
  // are left out, which keeps the runtime folder made by IsolatedHome out of the result.
  std::sort(files.begin(), files.end());
  return files;
}

// Points every place a desktop program may write at one empty folder.
class IsolatedHome {
 public:
  IsolatedHome() : root_("fernlow-home") {
    fs::create_directories(root() / "runtime");
    // The XDG rules require the runtime folder to be open to its owner alone, and Qt checks this.
    fs::permissions(root() / "runtime", fs::perms::owner_all);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* old = std::getenv(variable);
      // The value is copied because getenv's pointer may not outlive the setenv calls below. An
      // unset variable is kept as nullopt, apart from one that was set but empty.
      saved_.emplace_back(variable, old ? std::optional<std::string>(old) : std::nullopt);
    }
    const std::string home = root().string();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
  }
  // Runs before root_ is destroyed, so the variables stop pointing at the folder while it still
  // exists. Variables that were unset before are removed again, not set to empty.
  ~IsolatedHome() {
    for (const auto& [variable, value] : saved_) {
      if (value)
        setenv(variable.c_str(), value->c_str(), 1);
      else
        unsetenv(variable.c_str());
    }
  }
  const fs::path& root() const { return root_.path(); }

 private:
  TempDir root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(ZQReadOnly, BrowsingAndValidatingChangeNothing) {
  SKIP_WITHOUT_SHARED_DATA();
  const TempDir readOnly("fernlow-readonly");
  const fs::path& folder = readOnly.path();
  const fs::path file = folder / "royal92.ged";
  fs::copy_file(sharedDataDir() / "royal92.ged", file);
  const std::string bytesBefore = contents(file);
  const timespec timeBefore = modificationTime(file);

  std::vector<std::string> written;
  {
    // Restores the environment even when an ASSERT below leaves the test early.
    IsolatedHome home;
    {
      ZQMainWindow window;
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      window.openRequest(QString::fromStdString(file.string()));
      QTableView* table = window.personTable();
      // Makes sure the file really loaded and that rows 0, 5 and 50 exist before they are clicked.
      ASSERT_GT(table->model()->rowCount(), 100);
      for (int row : {0, 5, 50}) {
        const QModelIndex index = table->model()->index(row, 6);  // the father column
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
      }
      window.personOutline()->expandAll();
      QTest::keyClicks(window.searchField(), "V /Hanover/");
      QTest::keyClick(window.searchField(), Qt::Key_Return);
      window.controller().validate();
      window.controller().changeMode();
      window.personOutline()->expandAll();
    }
    // Taken after the window's scope has closed, so that files written while it shuts down are
    // counted too.
    written = filesBelow(home.root());
  }

  EXPECT_EQ(contents(file), bytesBefore);
  const timespec timeAfter = modificationTime(file);
  EXPECT_EQ(timeAfter.tv_sec, timeBefore.tv_sec);
  EXPECT_EQ(timeAfter.tv_nsec, timeBefore.tv_nsec);
  // The copy must still be alone in its folder, with no backup, lock or temporary file beside it.
  EXPECT_EQ(filesBelow(folder), std::vector<std::string>{"royal92.ged"});
  // Only the settings (the recent-documents list) may have been written.
  for (const std::string& path : written) EXPECT_NE(path.find("FernlowTests"), std::string::npos) << path;
}
