/*
 * Presents the controller's search matches as a flat list, holding only their number. Each text is
 * put together from the person's table cells when the view asks for it.
 */
#include "ZQSearchMatchModel.h"

#include "ZQFernlowController.h"
#include "ZQQtText.h"

ZQSearchMatchModel::ZQSearchMatchModel(const ZQFernlowController* controller, QObject* parent)
    : QAbstractListModel(parent), controller_(controller) {}

void ZQSearchMatchModel::reload() {
  beginResetModel();
  rows_ = static_cast<int>(controller_->searchMatches().size());
  endResetModel();
}

int ZQSearchMatchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ZQSearchMatchModel::data(const QModelIndex& index, int role) const {
  const std::vector<ZQText>& keys = controller_->searchMatches();
  // The row count dates from the last reload() while the keys are read live, so the row is checked
  // against the present list.
  if (!index.isValid() || index.row() >= static_cast<int>(keys.size())) return QVariant();
  const ZQText& key = keys[static_cast<size_t>(index.row())];
  if (role == kKeyRole) return toQString(key);
  if (role != Qt::DisplayRole) return QVariant();
  const int32_t row = controller_->rowOfPerson(key);
  auto cell = [&](const char16_t* column) {
    const ZQText* value = controller_->tableViewObjectValueForTableColumn(column, row);
    return value ? toQString(*value) : QString();
  };
  QString text = cell(u"name");
  const QString born = cell(u"birthYear");
  const QString died = cell(u"deathYear");
  // One known year is enough for the brackets: born 1850 with no death year gives " (1850–)", and
  // neither year gives no brackets.
  if (!born.isEmpty() || !died.isEmpty()) text += QStringLiteral(" (%1–%2)").arg(born, died);
  return text + QStringLiteral("   ") + cell(u"id");
}
