// Bounds-checked reading of a byte span: the one place where the file readers check that a read stays inside
// the data. Every read past the end throws a VorpError with the reader's own message for a short file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/errors.h"

namespace vorp {

class ByteReader {
 public:
  // `truncatedMessage` is the error text for any read that would pass the end, e.g. "Invalid WAV file (truncated)".
  ByteReader(std::span<const std::uint8_t> bytes, std::string truncatedMessage)
      : bytes_(bytes), truncatedMessage_(std::move(truncatedMessage)) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ == bytes_.size(); }

  // Moves to an absolute offset (at most the size).
  void seek(std::size_t offset) {
    require(offset, 0);
    offset_ = offset;
  }
  void skip(std::size_t count) {
    require(offset_, count);
    offset_ += count;
  }

  std::uint8_t u8() { return take(1)[0]; }
  std::uint16_t u16le() {
    auto b = take(2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }
  std::uint32_t u32le() {
    auto b = take(4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }
  std::uint16_t u16be() {
    auto b = take(2);
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  }
  std::uint32_t u24be() {
    auto b = take(3);
    return static_cast<std::uint32_t>(b[0]) << 16 | static_cast<std::uint32_t>(b[1]) << 8 | b[2];
  }
  std::uint32_t u32be() {
    auto b = take(4);
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  }
  std::int16_t i16le() { return static_cast<std::int16_t>(u16le()); }

  // The next `count` bytes, as a view into the data.
  std::span<const std::uint8_t> take(std::size_t count) {
    require(offset_, count);
    auto view = bytes_.subspan(offset_, count);
    offset_ += count;
    return view;
  }
  // `count` bytes from an absolute offset, without moving.
  std::span<const std::uint8_t> at(std::size_t offset, std::size_t count) const {
    require(offset, count);
    return bytes_.subspan(offset, count);
  }
  // Four bytes as text, for chunk ids.
  std::string fourcc() {
    auto b = take(4);
    return std::string(b.begin(), b.end());
  }

 private:
  void require(std::size_t offset, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) throw VorpError(truncatedMessage_);
  }

  std::span<const std::uint8_t> bytes_;
  std::string truncatedMessage_;
  std::size_t offset_ = 0;
};

}  // namespace vorp
