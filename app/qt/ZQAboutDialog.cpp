/*
 * Builds the about text from the version compiled into the program and the Qt and ICU versions
 * asked for at run time, then shows it in a message box.
 */
#include "ZQAboutDialog.h"

#include <QMessageBox>
#include <QObject>
#include <unicode/uversion.h>

QString ZQAboutDialog::text() {
  UVersionInfo icu;
  u_getVersion(icu);
  char icuVersion[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(icu, icuVersion);
  return QObject::tr("Fernlow %1\nA viewer for GEDCOM genealogy files.\n\nQt %2\nICU %3")
      .arg(QStringLiteral(FERNLOW_VERSION), QString::fromLatin1(qVersion()), QString::fromLatin1(icuVersion));
}

void ZQAboutDialog::show(QWidget* parent) {
  QMessageBox::about(parent, QObject::tr("About Fernlow"), text());
}
