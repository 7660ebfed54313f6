#pragma once
// A fixed block of bytes that holds plain text: wiped before it goes back to the heap.
#include <cstddef>
#include <new>

#include "runtime/system.h"

namespace tn {

class TWipedBuffer {
 public:
  explicit TWipedBuffer(std::size_t size) : data_(static_cast<char*>(::operator new(size))), size_(size) {}
  ~TWipedBuffer() {
    if (!data_) return;
    WipeBeforeRelease(data_, size_);
    ::operator delete(data_, size_);
  }
  TWipedBuffer(TWipedBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
  }
  TWipedBuffer(const TWipedBuffer&) = delete;
  TWipedBuffer& operator=(const TWipedBuffer&) = delete;
  TWipedBuffer& operator=(TWipedBuffer&&) = delete;

  char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  char* data_;
  std::size_t size_;
};

}  // namespace tn
