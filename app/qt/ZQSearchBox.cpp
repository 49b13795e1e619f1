#include "ZQSearchBox.h"

#include <QLineEdit>
#include <QListWidget>

#include "ZQFernlowController.h"
#include "ZQQtSearchFieldPort.h"
#include "ZQQtText.h"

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
      list_(new QListWidget(field)) {
  list_->setWindowFlags(Qt::Popup);
  list_->setUniformItemSizes(true);
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->hide();
  // Return in the list, a click or a double click: activated.
  connect(list_, &QListWidget::itemActivated, this, &ZQSearchBox::pick);
  connect(list_, &QListWidget::itemClicked, this, &ZQSearchBox::pick);

  connect(field_, &QLineEdit::returnPressed, this, &ZQSearchBox::search);
  // Also sent after returnPressed, and whenever the field loses the focus.
  connect(field_, &QLineEdit::editingFinished, this, [this] {
    if (field_->text() != lastSearched_) search();
  });
}

void ZQSearchBox::focusField() {
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void ZQSearchBox::search() {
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
  const std::vector<ZQText>& keys = controller_->searchMatches();
  list_->clear();
  if (keys.size() < 2) {
    list_->hide();
    return;
  }
  for (const ZQText& key : keys) {
    const int32_t row = controller_->rowOfPerson(key);
    auto cell = [&](const char16_t* column) {
      const ZQText* value = controller_->tableViewObjectValueForTableColumn(column, row);
      return value ? toQString(*value) : QString();
    };
    QString text = cell(u"name");
    const QString born = cell(u"birthYear");
    const QString died = cell(u"deathYear");
    if (!born.isEmpty() || !died.isEmpty()) text += QStringLiteral(" (%1–%2)").arg(born, died);
    text += QStringLiteral("   ") + cell(u"id");
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, toQString(key));
  }
  list_->setCurrentRow(0);
  const int rowHeight = list_->sizeHintForRow(0);
  const int shown = std::min(list_->count(), kVisibleMatches);
  list_->resize(std::max(field_->width(), 360), shown * rowHeight + 2 * list_->frameWidth());
  list_->move(field_->mapToGlobal(QPoint(0, field_->height())));
  list_->show();
  list_->setFocus(Qt::PopupFocusReason);
}

void ZQSearchBox::pick(QListWidgetItem* item) {
  if (!item) return;
  const ZQText key = fromQString(item->data(Qt::UserRole).toString());
  list_->hide();
  if (controller_->rowOfPerson(key) < 0) return;
  controller_->selectPerson(key, true, true);
  focusTable_();
}
