// Frame lists copied out of a file's 16-bit little-endian values, each range once: the samples of a file that
// name the same range share one list, however many of them there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>

#include "model/frames.h"

namespace vorp {

// The values as frames, copied once into a new list (value i from bytes 2i and 2i + 1, low byte first); an
// odd last byte is no value.
FrameList littleEndianFrames(std::span<const std::uint8_t> bytes);

class SharedFrames {
 public:
  // The frames of `bytes`, a range of the one file's bytes that the reader has already checked; copied the
  // first time the range is asked for, shared after that.
  Frames of(std::span<const std::uint8_t> bytes);
  // The frames copied so far, each range counted once.
  std::size_t copiedFrames() const { return copied_; }

 private:
  std::map<std::pair<const std::uint8_t*, std::size_t>, Frames> copies_;
  std::size_t copied_ = 0;
};

}  // namespace vorp
