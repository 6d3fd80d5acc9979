// Where a decoder puts the frames it makes, so that they are written once, straight into their last place:
// a new frame list, or a sample's part of a card image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/frames.h"

namespace vorp {

class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // The most frames kept: a decoder still decodes the rest of the file, and drops them.
  virtual std::size_t limit() const = 0;

  // Told how many frames the decoder expects to make, before it asks for room: a sink may set room aside.
  virtual void expect(std::size_t) {}

  // Room for the first `frames` frames (at most limit()), holding what was put there before: two bytes per
  // frame in the machine's byte order, at any alignment (a card image's data block may begin at an odd
  // offset). A decoder asks once it knows how many frames it makes, or again for more while it finds out.
  // It puts every frame it keeps, the first min(limit(), the count it reports), and nothing else is set.
  virtual std::uint8_t* room(std::size_t frames) = 0;
};

// A new frame list that keeps every frame.
class NewFrames final : public FrameSink {
 public:
  std::size_t limit() const override { return std::numeric_limits<std::size_t>::max(); }
  void expect(std::size_t frames) override { frames_.reserve(frames); }
  std::uint8_t* room(std::size_t frames) override {
    // A first room the size of the whole (as a WAV decoder asks) is made ready in one go.
    if (frames_.empty() && frames > frames_.capacity()) frames_ = frameListWithRoom(frames);
    if (frames > frames_.size()) frames_.resize(frames);
    return reinterpret_cast<std::uint8_t*>(frames_.data());
  }

  // The frames made, `count` of them.
  Frames take(std::size_t count) {
    frames_.resize(count);
    return makeFrames(std::move(frames_));
  }

 private:
  FrameList frames_;
};

// Puts the frames in, as many as the sink keeps, and gives how many there were.
inline std::size_t putFrames(FrameSink& sink, const FrameList& frames) {
  const std::size_t kept = std::min(frames.size(), sink.limit());
  if (kept > 0) std::memcpy(sink.room(kept), frames.data(), 2 * kept);
  return frames.size();
}

}  // namespace vorp
