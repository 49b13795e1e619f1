/*
 * Runs a search from the text field and offers the matches in a popup list. Return, or leaving the
 * field with a new text, leads to search(), which hands the text to the controller and then reads
 * its matches. Several matches go on to showMatches(), and the row chosen there comes back through
 * pick(), which selects the person and gives the focus to the table.
 */
#include "ZQSearchBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include "ZQFernlowController.h"
#include "ZQQtSearchFieldPort.h"
#include "ZQQtText.h"
#include "ZQSearchMatchModel.h"

namespace {
constexpr int kVisibleMatches = 12;
}

ZQSearchBox::ZQSearchBox(QLineEdit* field, ZQQtSearchFieldPort* port, ZQFernlowController* controller,
                         std::function<void(const QString&)> showStatus, std::function<void()> focusTable)
    : QObject(field),
      field_(field),
      port_(port),
      controller_(controller),
      showStatus_(std::move(showStatus)),
      focusTable_(std::move(focusTable)),
      matches_(new ZQSearchMatchModel(controller, this)),
      list_(new QListView(field)) {
  // The field owns the list, but as a popup it is a window of its own that closes on a click
  // outside it.
  list_->setWindowFlags(Qt::Popup);
  list_->setModel(matches_);
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->hide();
  list_->installEventFilter(this);
  // Return in the list or a double click: activated; a single click picks too.
  connect(list_, &QListView::activated, this, &ZQSearchBox::pick);
  connect(list_, &QListView::clicked, this, &ZQSearchBox::pick);

  connect(field_, &QLineEdit::returnPressed, this, &ZQSearchBox::search);
  // Also sent after returnPressed, and whenever the field loses the focus.
  connect(field_, &QLineEdit::editingFinished, this, [this] {
    if (field_->text() != lastSearched_) search();
  });
}

bool ZQSearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    list_->hide();
    focusTable_();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void ZQSearchBox::focusField() {
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void ZQSearchBox::search() {
  // Noted before anything else, so an editingFinished that follows finds the text already
  // searched.
  lastSearched_ = field_->text();
  controller_->controlTextDidEndEditing(port_);
  if (!controller_->gedcomRecords() || lastSearched_.isEmpty()) return;
  if (controller_->searchMatches().empty()) {
    list_->hide();
    showStatus_(tr("No one matches"));
    return;
  }
  showStatus_(QString());
  showMatches();
}

void ZQSearchBox::showMatches() {
  matches_->reload();
  // A single match leaves nothing to choose, so no list opens.
  if (matches_->rowCount() < 2) {
    list_->hide();
    return;
  }
  list_->setCurrentIndex(matches_->index(0));
  const int shown = std::min(matches_->rowCount(), kVisibleMatches);
  // With 30 matches, rows 20 pixels high and a frame of 1, the height is 12 * 20 + 2 = 242; the
  // rest is scrolled to. A field 200 pixels wide still gets a list 360 wide.
  list_->resize(std::max(field_->width(), 360), shown * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
  // A popup is placed in screen coordinates, so the field's lower left corner is converted.
  list_->move(field_->mapToGlobal(QPoint(0, field_->height())));
  list_->show();
  list_->setFocus(Qt::PopupFocusReason);
}

void ZQSearchBox::pick(const QModelIndex& index) {
  if (!index.isValid()) return;
  const ZQText key = fromQString(index.data(ZQSearchMatchModel::kKeyRole).toString());
  list_->hide();
  // A key that has no row in the table is not selected, and the focus is not moved.
  if (controller_->rowOfPerson(key) < 0) return;
  controller_->selectPerson(key, true, true);
  focusTable_();
}
