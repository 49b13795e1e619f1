#pragma once
// The person table's model: every answer comes from the controller, so
// data() is a lookup of values computed once per open.

#include <QAbstractTableModel>
#include <vector>

#include "ZQTextColour.h"
#include "platform/ZQText.h"

class ZQFernlowController;

class ZQPersonTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ZQPersonTableModel(QObject* parent = nullptr);

  // The column identifiers by logical column, and their titles.
  static const std::vector<ZQText>& columnIdentifiers();
  static QString columnTitle(int logicalColumn);
  // The logical column of an identifier, or -1.
  static int columnOfIdentifier(const ZQText& identifier);
  static QColor colourOf(ZQTextColour colour);

  void setController(const ZQFernlowController* controller) { controller_ = controller; }
  const ZQFernlowController* controller() const { return controller_; }
  // Asks the controller again for every row; keeps the selection when the
  // number of rows stays, as a table view's reload does.
  void reload();
  void setHighlightedColumn(int logicalColumn);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ZQFernlowController* controller_ = nullptr;
  int rows_ = 0;
  int highlighted_ = -1;
};
