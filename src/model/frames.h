// Frames: a sample's mono signed 16-bit audio. A frame list is never changed in place; it is replaced whole
// and may be shared by several samples.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/prepared_memory.h"

namespace vorp {

using FrameList = std::vector<std::int16_t>;
using Frames = std::shared_ptr<const FrameList>;

inline Frames makeFrames(FrameList frames) {
  return std::make_shared<const FrameList>(std::move(frames));
}
// An empty list with room for `count` frames, its memory readied to be filled in one go.
inline FrameList frameListWithRoom(std::size_t count) {
  FrameList frames;
  frames.reserve(count);
  prepareForFilling(frames.data(), count * sizeof(std::int16_t));
  return frames;
}
inline std::size_t frameCount(const Frames& frames) {
  return frames ? frames->size() : 0;
}

}  // namespace vorp
