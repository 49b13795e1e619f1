#pragma once
// The person page: a readable page of the shown person's names, events,
// notes, sources, parents, siblings, spouses and children, drawn as rich
// text. Every person with a record is a link; a click asks for that person
// (personClicked), the window shows them.

#include <QTextBrowser>

#include "ZQPersonPage.h"

class ZQPersonPageView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit ZQPersonPageView(QWidget* parent = nullptr);

  // Shows the page, or a line saying no person is shown.
  void setPage(const ZQPersonPage* page);
  // The key a link on the page stands for, or empty for another URL.
  static QString keyOfLink(const QUrl& link);

 signals:
  void personClicked(const QString& key);
};
