#pragma once
// A file's bytes as ZQFileReader::readBytes read them: a buffer that the
// reads write first (a large one on a huge-page boundary, see ZQMemory), and
// the number of bytes the file held.

#include <cstddef>
#include <memory>
#include <string_view>

class ZQFileBytes {
 public:
  // Room for `capacity` bytes, none of them set yet; size() is 0 until setSize.
  explicit ZQFileBytes(size_t capacity);

  char* data() { return data_.get(); }
  size_t capacity() const { return capacity_; }
  size_t size() const { return size_; }
  // At most capacity(): the bytes [0, size) are the ones read.
  void setSize(size_t size) { size_ = size; }
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  struct Release {
    bool hugePageAligned;
    void operator()(char* data) const;
  };
  std::unique_ptr<char[], Release> data_;
  size_t capacity_;
  size_t size_ = 0;
};
