#pragma once
// Large buffers backed by huge pages where the system offers them. Loading
// a large file touches a few hundred megabytes; taking that memory from the
// system 4 KiB at a time cost a good part of the load, and one 2 MiB page
// costs about as much as two small ones.

#include <algorithm>
#include <cstddef>
#include <string>

class ZQMemory {
 public:
  // Memory at least this large is worth the advice.
  static constexpr size_t kHugePageSize = size_t{2} << 20;

  // Makes the heap grow in large steps. Threads building a large file's
  // records each grow a heap of their own, and growing them a page or two
  // at a time made the threads wait on one another in the system. Called
  // once, at the start of each executable.
  static void growHeapInLargeSteps();

  // Makes running out of memory later a std::bad_alloc that reaches its
  // handler. An exception that leaves std::call_once passes through the C
  // library, whose unwinding loads a helper library the first time it is
  // needed; out of memory, that load fails and the process aborts. So one
  // such exception is thrown and caught now. Called once, at the start of
  // each executable.
  static void prepareForRunningOut();

  // Asks for huge pages behind the pages of this range that are not touched
  // yet; does nothing for small ranges or where the system says no.
  static void preferHugePages(void* data, size_t size);

  // Takes the memory of this range from the system now, ranges of it side
  // by side. The system clears every page it hands out, and a large buffer
  // first written on one thread (as resizing a string does) had that thread
  // wait for all of them. Leaves the contents as they are; only advice
  // where the system does not offer it.
  static void populateSideBySide(void* data, size_t size);

  // Gives the whole pages inside this range back to the system, which
  // reads them as zeros if they are ever read again: for a part of a large
  // buffer that nobody reads any more while the rest of it is still in use.
  static void releasePages(const void* data, size_t size);

  // Resizes a string that is about to be filled, its new memory given
  // huge pages. A large new part is cleared in ranges side by side, which
  // also takes its pages from the system: cleared by the string on one
  // thread, the text of a large file kept that thread alone for a tenth of
  // the load. The new units are zero, as resize() leaves them.
  template <typename String>
  static void resizeLarge(String& text, size_t size) {
    if (size <= text.size()) {
      text.resize(size);
      return;
    }
    reserveLarge(text, size);
    const size_t before = text.size();
    if (growUncleared(text, size)) {
      clearSideBySide(text.data() + before, (size - before) * sizeof(typename String::value_type));
      return;
    }
    populateSideBySide(text.data() + before, (size - before) * sizeof(typename String::value_type));
    // Grown by copies of a block of zeros: resizing a UTF-16 string
    // writes its new units one at a time, several times slower.
    using Unit = typename String::value_type;
    static constexpr size_t kZeroUnits = 16384;
    static constexpr Unit kZeros[kZeroUnits] = {};
    while (text.size() < size) text.append(kZeros, std::min(kZeroUnits, size - text.size()));
  }

  // resizeLarge for a caller that writes every new unit before any is
  // read, as a decoding into known places does: a large new part is left
  // as the memory has it, and the caller's writes take its pages. Clearing
  // it first only to overwrite it cost a pass over the whole text. Smaller
  // growth is cleared as resizeLarge clears it.
  template <typename String>
  static void resizeForOverwrite(String& text, size_t size) {
    reserveLarge(text, size);
    if (size > text.size() && growUncleared(text, size)) return;
    resizeLarge(text, size);
  }

 private:
  // Makes room for `size` units, the new memory given huge pages.
  template <typename String>
  static void reserveLarge(String& text, size_t size) {
    if (size <= text.capacity()) return;
    text.reserve(size);
    preferHugePages(text.data(), text.capacity() * sizeof(typename String::value_type));
  }
  // Sets the length of a string that has room for `size` units without
  // writing them, and gives true, when the new part is large enough to be
  // cleared side by side and the standard library lets it be done; else
  // leaves the string as it is and gives false.
  static bool growUncleared(std::string& text, size_t size);
  static bool growUncleared(std::u16string& text, size_t size);
  // Writes zeros over the range, huge page by huge page, on whichever
  // threads are free.
  static void clearSideBySide(void* data, size_t size);
};
