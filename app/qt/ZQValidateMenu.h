#pragma once
// The Tools menu's Validate command and its "Validate Against" submenu
// (GEDCOM 5.5, 5.5.1, 7.0). Validate uses the version the file declares;
// each run's summary ("Validated against GEDCOM 5.5.1, the version the file
// declares") goes to the window's status bar.

class QMenu;
class ZQMainWindow;

class ZQValidateMenu {
 public:
  // The window's controller is asked for when a command runs, so the menu
  // may be built before the controller.
  static void addTo(QMenu* tools, ZQMainWindow* window);
};
