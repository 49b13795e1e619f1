#include "ZQTableKeyboard.h"

#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

#include "ZQFernlowController.h"
#include "ZQQtTablePort.h"

ZQTableKeyboard::ZQTableKeyboard(QTableView* table, ZQQtTablePort* port, ZQFernlowController* controller)
    : QObject(table), table_(table), port_(port), controller_(controller) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, [this] { controller_->tableViewSelectionDidSettle(); });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // Moves the controller makes itself (a click, a search, a step, a
    // reload) have shown and recorded their person already.
    if (port_->isSelecting() || !current.isValid()) return;
    controller_->tableViewSelectionDidChange();
    settle_.start();
  });
  table_->installEventFilter(this);
}

bool ZQTableKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (watched != table_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // The table selects whole rows, so Home and End go to the first and the
  // last row, not to the row's first and last cell.
  if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
    const int rows = table_->model()->rowCount();
    if (rows == 0) return true;
    const int column = std::max(table_->currentIndex().column(), 0);
    table_->setCurrentIndex(table_->model()->index(key->key() == Qt::Key_Home ? 0 : rows - 1, column));
    return true;
  }
  const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (!isReturn || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return false;
  settle_.stop();
  port_->noteClick(current);
  controller_->tableCellClicked();
  return true;
}
