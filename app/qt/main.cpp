#include <QApplication>
#include <QMainWindow>

#include "platform/ZQDeliverable.h"

int main(int argc, char** argv) {
  ZQDeliverable::set(ZQDeliverableKind::Intel);
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Fernlow 0.2 beta");
  window.show();
  return application.exec();
}
