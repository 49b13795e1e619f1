#include "ZQFileOpenCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// Whether the start of a file holds a level-0 line ("0 HEAD", "0 @I1@ INDI"),
// as every GEDCOM file does. Zero bytes are skipped, so UTF-16 passes too.
bool looksLikeGedcom(const QByteArray& start) {
  QByteArray bytes;
  bytes.reserve(start.size());
  for (const char byte : start)
    if (byte != 0) bytes += byte;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) bytes.remove(0, 2);
  for (const QByteArray& line : bytes.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed[0] == '0' && (trimmed[1] == ' ' || trimmed[1] == '\t')) return true;
  }
  return false;
}

}  // namespace

QString ZQFileOpenCheck::reason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QObject::tr("The file does not exist (it may have been moved or deleted).");
  if (info.isDir()) return QObject::tr("This is a folder, not a file.");
  QFile file(path);
  if (!info.isReadable() || !file.open(QIODevice::ReadOnly))
    return QObject::tr("You do not have permission to read this file.");
  // A FIFO or device is left to the load, which reads what it gives.
  if (!info.isFile()) return {};
  if (info.size() == 0) return QObject::tr("The file is empty.");
  if (!looksLikeGedcom(file.read(64 * 1024)))
    return QObject::tr("This is not a GEDCOM file: no line starts a record (\"0 HEAD\").");
  return {};
}
