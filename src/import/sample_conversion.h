// Turning decoded channel samples into mono signed 16-bit frames: the value limits, the float scale and the
// one channel-mixing rule that every audio decoder shares.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/frames.h"

namespace vorp {

// Limits x to -32768..32767; a value inside the range, fraction included, and not-a-number pass unchanged.
inline double clampInt16(double x) {
  if (x < -32768.0) return -32768.0;
  if (x > 32767.0) return 32767.0;
  return x;
}

// A floating-point sample scaled by 32767 (not 32768), so 1.0 gives 32767 and -1.0 gives -32767.
inline double floatToInt16(double x) {
  return clampInt16(32767.0 * x);
}

// Mixes one frame: starting at 0, each channel in order adds its value divided by the channel count, and the
// sum is cut toward zero after every channel, not once at the end (3, 3 gives 2). A sum that is not a number
// zeroes the frame at that step. `valueOf(c)` gives channel c's value, already in 16-bit range.
//
// Integer values take the same rule in integer arithmetic: for a whole frame f, trunc(f + v / n) equals
// (f * n + v) / n with C++'s division toward zero, exactly, and it lets the compiler vectorise the 16-bit
// paths.
template <typename ValueOf>
inline std::int16_t mixFrame(unsigned channels, ValueOf&& valueOf) {
  using Value = std::invoke_result_t<ValueOf&, unsigned>;
  if constexpr (std::is_integral_v<Value>) {
    const auto count = static_cast<std::int32_t>(channels);
    std::int32_t frame = 0;
    for (unsigned c = 0; c < channels; ++c)
      frame = (frame * count + static_cast<std::int32_t>(valueOf(c))) / count;
    return static_cast<std::int16_t>(frame);
  } else {
    double frame = 0;
    for (unsigned c = 0; c < channels; ++c) {
      frame = std::trunc(frame + static_cast<double>(valueOf(c)) / channels);
      if (std::isnan(frame)) frame = 0;
    }
    return static_cast<std::int16_t>(frame);
  }
}

// Builds `frameCount` frames; `valueAt(i, c)` gives frame i's value of channel c.
template <typename ValueAt>
FrameList mixFrames(std::size_t frameCount, unsigned channels, ValueAt&& valueAt) {
  FrameList frames(frameCount);
  for (std::size_t i = 0; i < frameCount; ++i) {
    frames[i] = mixFrame(channels, [&](unsigned c) { return valueAt(i, c); });
  }
  return frames;
}

}  // namespace vorp
