#pragma once
// The window that holds the person table, and the application around it.

#include <memory>

#include "platform/ZQText.h"

class ZQGedcomFile;

class ZQWindowPort {
 public:
  virtual ~ZQWindowPort() = default;

  virtual void setTitle(const ZQText& title) = 0;
  // Gives the keyboard focus to the person table.
  virtual void makeTableFirstResponder() = 0;
  // Ends the program.
  virtual void terminate() = 0;
  // Reads, decodes and indexes a whole file. A window may keep itself
  // responsive meanwhile; the result is the same as loading in place. Null
  // when no file came (the user cancelled, or memory ran out, which the
  // window has told the user): the controller then changes nothing.
  virtual std::unique_ptr<ZQGedcomFile> loadFile(const ZQText& path) = 0;
  // Whether the file can be opened at all; a window says why not to the
  // user, and the controller then keeps the open document.
  virtual bool canOpenFile(const ZQText& /*path*/) { return true; }
  // The controller's problems list was replaced or extended.
  virtual void problemsChanged() {}
};
