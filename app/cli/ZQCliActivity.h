#pragma once
// What a fernlow-cli command is doing, so that running out of memory on
// any step ends in one clear message ("not enough memory to validate
// FILE") instead of an abort. Each command names its steps as it starts
// them; main catches std::bad_alloc around the whole command.

#include <string>
#include <string_view>

class ZQCliActivity {
 public:
  // "validate FILE": completes "not enough memory to ...".
  static void set(std::string_view what);
  // Flushes the log written so far, then writes "fernlow-cli: not enough
  // memory to WHAT" to standard error; gives the exit status kCliFailed.
  static int reportOutOfMemory();
};
