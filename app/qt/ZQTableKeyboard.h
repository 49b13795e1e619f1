#pragma once
// The person table under the keyboard: a row the user moves to (arrows,
// Page Up/Down, Home, End) is shown at once, and goes into the history
// once the selection has stood still for a short pause, so a run of arrow
// presses records one person. Return (or Enter) on a cell does what a
// click on it does, so Return on a filled father cell moves to the father.

#include <QObject>
#include <QTimer>

class QTableView;
class ZQFernlowController;
class ZQQtTablePort;

class ZQTableKeyboard : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSettleMilliseconds = 400;

  ZQTableKeyboard(QTableView* table, ZQQtTablePort* port, ZQFernlowController* controller);

  bool isSettling() const { return settle_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView* table_;
  ZQQtTablePort* port_;
  ZQFernlowController* controller_;
  QTimer settle_;
};
