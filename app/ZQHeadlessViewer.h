#pragma once
// The controller wired to headless views and set up as the window would be:
// the viewer without a screen, for fernlow-cli and the tests.

#include "ZQFernlowController.h"
#include "ZQHeadlessCheckBoxPort.h"
#include "ZQHeadlessLabelPort.h"
#include "ZQHeadlessOpenPanelPort.h"
#include "ZQHeadlessOutlinePort.h"
#include "ZQHeadlessPersonPagePort.h"
#include "ZQHeadlessRecentDocumentsPort.h"
#include "ZQHeadlessSearchFieldPort.h"
#include "ZQHeadlessSegmentedControlPort.h"
#include "ZQHeadlessTablePort.h"
#include "ZQHeadlessWindowPort.h"

class ZQHeadlessViewer {
 public:
  explicit ZQHeadlessViewer(std::vector<ZQText> columns = ZQTablePort::standardColumns());
  ZQHeadlessViewer(const ZQHeadlessViewer&) = delete;
  ZQHeadlessViewer& operator=(const ZQHeadlessViewer&) = delete;

  ZQHeadlessTablePort table;
  ZQHeadlessOutlinePort outline;
  ZQHeadlessSearchFieldPort searchField;
  ZQHeadlessCheckBoxPort checkBox;
  ZQHeadlessLabelPort pathLabel;
  ZQHeadlessSegmentedControlPort backForward;
  ZQHeadlessWindowPort window;
  ZQHeadlessOpenPanelPort openPanel;
  ZQHeadlessRecentDocumentsPort recentDocuments;
  ZQHeadlessPersonPagePort personPage;
  ZQFernlowController controller;

  // What the user does, as the window turns it into controller calls.
  void clickCell(int32_t row, int32_t column);
  void clickSegment(int32_t segment);
  void search(const ZQOptText& text);
  void setCheckBox(bool on);

  // The visible rows of the table as the table shows them.
  std::vector<std::vector<ZQOptText>> cells() const;
  // The row texts of the visible outline rows.
  std::vector<ZQText> outlineRows() const;
};
