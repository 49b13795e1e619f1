#pragma once
// Help > About Fernlow: the version of the program and of the Qt and ICU
// it runs with.

#include <QString>

class QWidget;

class ZQAboutDialog {
 public:
  // The dialog's text, also what `fernlow --version` prints on its last lines.
  static QString text();
  static void show(QWidget* parent);
};
