// A growing buffer for large parts of a file, filled and filled again. Its memory is taken in whole large
// pages, so that filling it the first time costs one fault per large page instead of one per small page
// (dear on virtual machines); a std::vector's memory seldom holds a whole large page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorp {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  ~LargeBuffer();

  std::uint8_t* data() { return data_; }
  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  // Keeps the first `size` bytes it holds; bytes past its old size are not set, for the caller to fill.
  void resizeForOverwrite(std::size_t size);
  void clear() { size_ = 0; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace vorp
