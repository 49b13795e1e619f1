/*
 * Runs a file dialog with the options set beforehand and keeps the accepted paths until the next
 * run. The options are only stored by the setters, so a change takes effect at the next
 * runModal().
 */
#include "ZQQtOpenPanelPort.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ZQQtText.h"

bool ZQQtOpenPanelPort::isAllowed(const QString& path) const {
  QFileInfo info(path);
  // Folders are decided first, so the list of types never applies to them.
  if (info.isDir()) return canChooseDirectories_;
  if (!canChooseFiles_) return false;
  if (types_.empty()) return true;
  // The suffix is what follows the last dot: "tree.old.GED" gives "GED", which matches the type
  // "ged".
  QString suffix = info.suffix();
  for (const ZQText& type : types_) {
    if (suffix.compare(toQString(type), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

int32_t ZQQtOpenPanelPort::runModal() {
  // Cleared before the dialog opens, so a cancelled run leaves no paths from the one before.
  filenames_.clear();
  QFileDialog dialog(parent_, toQString(title_));
  if (canChooseDirectories_ && !canChooseFiles_) {
    dialog.setFileMode(QFileDialog::Directory);
  } else {
    dialog.setFileMode(allowsMultipleSelection_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // A read-only dialog offers no button for a new folder.
  dialog.setOption(QFileDialog::ReadOnly, !canCreateDirectories_);
  dialog.setWindowOpacity(alpha_);
  lastStartFolder_ = startFolder_ ? startFolder_() : QString();
  if (!lastStartFolder_.isEmpty()) dialog.setDirectory(lastStartFolder_);
  if (!types_.empty()) {
    QStringList patterns;
    for (const ZQText& type : types_) patterns << QStringLiteral("*.") + toQString(type);
    dialog.setNameFilter(QStringLiteral("GEDCOM files (%1)").arg(patterns.join(u' ')));
  }
  if (dialog.exec() != QDialog::Accepted) return 0;
  // A typed name can get past the name filter; the allowed types still hold.
  for (const QString& path : dialog.selectedFiles()) {
    if (isAllowed(path)) filenames_.push_back(fromQString(path));
  }
  return kOKButton;
}
