/*
 * Adds the validation commands to a menu. Each command runs the controller's validation first and
 * then shows the summary of the result it left behind.
 */
#include "ZQValidateMenu.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "ZQFernlowController.h"
#include "ZQMainWindow.h"
#include "ZQRuleChoice.h"
#include "ZQValidationRun.h"

namespace {

void showSummary(ZQMainWindow* window) {
  // Null when there is no result; the status bar then keeps its message.
  const ZQValidationResult* result = window->controller().lastValidation();
  if (result) window->statusBar()->showMessage(QString::fromStdString(result->summary));
}

}  // namespace

void ZQValidateMenu::addTo(QMenu* tools, ZQMainWindow* window) {
  QObject::connect(tools->addAction(QObject::tr("&Validate")), &QAction::triggered, window, [window] {
    window->controller().validate();
    showSummary(window);
  });
  QMenu* against = tools->addMenu(QObject::tr("Validate &Against"));
  for (ZQGedcomVersion version : {ZQGedcomVersion::Gedcom55, ZQGedcomVersion::Gedcom551, ZQGedcomVersion::Gedcom70}) {
    QAction* action = against->addAction(QString::fromUtf8(ZQRuleChoice::versionName(version)));
    // The version is captured by value, because the loop variable is gone when the command runs.
    // The window as context ends the connection with it.
    QObject::connect(action, &QAction::triggered, window, [window, version] {
      window->controller().validateWith(ZQRuleChoice::chosen(version));
      showSummary(window);
    });
  }
}
