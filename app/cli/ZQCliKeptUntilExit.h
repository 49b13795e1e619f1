#pragma once
// What a command leaves to the process's exit once its output is flushed:
// freeing the million records and cells of a large file one by one would
// add a fifth to the run, and the system reclaims them at once. The objects
// stay reachable, which keeps leak checkers quiet. Keep an object only on
// the way out of a command that worked: when memory runs out, unwinding
// frees it, and the message needs that memory.

#include <memory>
#include <vector>

template <typename T>
void cliKeepUntilExit(std::unique_ptr<T> object) {
  static auto* const kept = new std::vector<std::unique_ptr<T>>;  // never destroyed
  kept->push_back(std::move(object));
}
