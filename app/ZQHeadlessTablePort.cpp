/*
 * Keeps one indicator image per column; an absent name removes the column's entry.
 */
#include "ZQHeadlessTablePort.h"

void ZQHeadlessTablePort::setIndicatorImage(const ZQOptText& imageName, const ZQText& column) {
  if (imageName) {
    indicators_[column] = *imageName;
  } else {
    indicators_.erase(column);
  }
}
