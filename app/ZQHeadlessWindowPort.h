#pragma once
// A window without a screen; it loads files in place.

#include "ZQWindowPort.h"

class ZQHeadlessWindowPort : public ZQWindowPort {
 public:
  void setTitle(const ZQText& title) override { title_ = title; }
  void makeTableFirstResponder() override { tableHasFocus_ = true; }
  void terminate() override { terminated_ = true; }
  std::unique_ptr<ZQGedcomFile> loadFile(const ZQText& path) override;

  // The focus goes elsewhere, as when the user types into the search field.
  void moveFocusAway() { tableHasFocus_ = false; }
  const ZQText& title() const { return title_; }
  bool tableHasFocus() const { return tableHasFocus_; }
  bool terminated() const { return terminated_; }
  // Whether the last file loaded could not be read for want of memory.
  bool lastLoadRanOutOfMemory() const { return lastLoadRanOutOfMemory_; }

 private:
  ZQText title_;
  bool tableHasFocus_ = false;
  bool terminated_ = false;
  bool lastLoadRanOutOfMemory_ = false;
};
