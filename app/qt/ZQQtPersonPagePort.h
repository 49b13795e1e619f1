#pragma once
// The person page port over the page view, the pedigree chart and the
// tabs that hold them beside the outline.

#include <QTabWidget>

#include "ZQFernlowController.h"
#include "ZQPedigreeView.h"
#include "ZQPersonPagePort.h"
#include "ZQPersonPageView.h"

class ZQQtPersonPagePort : public ZQPersonPagePort {
 public:
  ZQQtPersonPagePort(ZQPersonPageView* page, ZQPedigreeView* chart, QTabWidget* tabs, QWidget* outlineTab)
      : page_(page), chart_(chart), tabs_(tabs), outlineTab_(outlineTab) {}
  // Set once the controller exists; reloads before that show nothing.
  void setController(const ZQFernlowController* controller) { controller_ = controller; }

  void reloadData() override {
    page_->setPage(controller_ ? controller_->personPage() : nullptr);
    if (controller_)
      chart_->setPedigree(controller_->pedigree(), controller_->pedigreeGenerations(), controller_->descendants());
  }
  void revealOutline() override { tabs_->setCurrentWidget(outlineTab_); }

 private:
  ZQPersonPageView* page_;
  ZQPedigreeView* chart_;
  QTabWidget* tabs_;
  QWidget* outlineTab_;
  const ZQFernlowController* controller_ = nullptr;
};
