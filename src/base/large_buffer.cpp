/*
 * Owns one block taken with aligned operator new, always in whole large pages, and tracks the size
 * in use within its capacity. The block moves between buffers and is never copied, and it is freed
 * with the same alignment it was taken with. Only resizeForOverwrite grows the block, and it keeps
 * the old contents.
 */
#include "base/large_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "base/prepared_memory.h"

namespace vorp {
namespace {

constexpr std::align_val_t kAlignment{kLargePageBytes};

void release(std::uint8_t* data) {
  if (data) ::operator delete(data, kAlignment);
}

}  // namespace

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    release(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

LargeBuffer::~LargeBuffer() {
  release(data_);
}

void LargeBuffer::resizeForOverwrite(std::size_t size) {
  if (size > capacity_) {
    // At least doubled, so that growing by small steps copies little; whole large pages, aligned to them.
    const std::size_t wanted = std::max(size, 2 * capacity_);
    if (wanted > std::numeric_limits<std::size_t>::max() - kLargePageBytes) throw std::bad_alloc();
    // With large pages of P bytes, a capacity of 2P and a new size of 2P+1 ask for 4P, while a
    // first request for 10 bytes takes one page.
    const std::size_t capacity = (wanted + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    auto* data = static_cast<std::uint8_t*>(::operator new(capacity, kAlignment));
    preferLargePages(data, capacity);
    if (size_ > 0) std::memcpy(data, data_, size_);
    release(data_);
    data_ = data;
    capacity_ = capacity;
  }
  size_ = size;
}

}  // namespace vorp
