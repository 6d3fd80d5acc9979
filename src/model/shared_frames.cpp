/*
 * Turns ranges of little-endian bytes into 16-bit frame lists and caches each list by the range's
 * address and length, so later requests for that range get the same shared list.
 */
#include "model/shared_frames.h"

#include <bit>
#include <cstring>

namespace vorp {

FrameList littleEndianFrames(std::span<const std::uint8_t> bytes) {
  FrameList frames = frameListWithRoom(bytes.size() / 2);
  frames.resize(bytes.size() / 2);
  if constexpr (std::endian::native == std::endian::little) {
    if (!frames.empty()) std::memcpy(frames.data(), bytes.data(), 2 * frames.size());
  } else {
    for (std::size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return frames;
}

Frames SharedFrames::of(std::span<const std::uint8_t> bytes) {
  // Overlapping but unequal ranges have different keys and are each copied.
  auto& frames = copies_[{bytes.data(), bytes.size()}];
  if (!frames) {
    frames = makeFrames(littleEndianFrames(bytes));
    copied_ += frames->size();
  }
  return frames;
}

}  // namespace vorp
