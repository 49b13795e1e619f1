/*
 * Maps segment 0 to the back button and segment 1 to the forward button, ignoring other segments.
 */
#include "ZQQtSegmentedControlPort.h"

#include <QStyle>

void ZQQtSegmentedControlPort::setEnabled(bool enabled, int32_t segment) {
  if (segment == 0 || segment == 1) buttons_[static_cast<size_t>(segment)]->setEnabled(enabled);
}

void ZQQtSegmentedControlPort::setImage(const ZQText& imageName, int32_t segment) {
  if (segment != 0 && segment != 1) return;
  QToolButton* button = buttons_[static_cast<size_t>(segment)];
  // Any name other than the left one gives the right arrow.
  QStyle::StandardPixmap pixmap = imageName == u"NSImageNameGoLeftTemplate" ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight;
  button->setIcon(button->style()->standardIcon(pixmap));
}
