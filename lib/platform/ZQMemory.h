#pragma once
// Large buffers backed by huge pages where the system offers them. Loading
// a large file touches a few hundred megabytes; taking that memory from the
// system 4 KiB at a time cost a good part of the load, and one 2 MiB page
// costs about as much as two small ones.

#include <cstddef>

class ZQMemory {
 public:
  // Memory at least this large is worth the advice.
  static constexpr size_t kHugePageSize = size_t{2} << 20;

  // Makes the heap grow in large steps. Threads building a large file's
  // records each grow a heap of their own, and growing them a page or two
  // at a time made the threads wait on one another in the system. Called
  // once, at the start of each executable.
  static void growHeapInLargeSteps();

  // Asks for huge pages behind the pages of this range that are not touched
  // yet; does nothing for small ranges or where the system says no.
  static void preferHugePages(void* data, size_t size);

  // Resizes a string that is about to be filled, its new memory given
  // huge pages before it is first written.
  template <typename String>
  static void resizeLarge(String& text, size_t size) {
    if (size > text.capacity()) {
      text.reserve(size);
      preferHugePages(text.data(), text.capacity() * sizeof(typename String::value_type));
    }
    text.resize(size);
  }
};
