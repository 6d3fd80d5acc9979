// Turning decoded channel samples into mono signed 16-bit frames: the value limits, the float scale and the
// one channel-mixing rule that every audio decoder shares.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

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
template <unsigned channels, typename ValueOf>
inline std::int16_t mixFrame(ValueOf&& valueOf) {
  using Value = std::invoke_result_t<ValueOf&, unsigned>;
  // The channels are spelled out at compile time, so the frame loop around this is a flat loop.
  const auto forEachChannel = [](auto&& add) {
    [&]<unsigned... c>(std::integer_sequence<unsigned, c...>) {
      (add(c), ...);
    }
    (std::make_integer_sequence<unsigned, channels>());
  };
  if constexpr (std::is_same_v<Value, std::int16_t> && channels == 2) {
    // The same rule in 16-bit lanes, twice as wide when vectorised: the floor of frame + v / 2 is
    // frame + (v >> 1), which is one too low exactly when v is odd and that floor is negative.
    std::int16_t frame = 0;
    forEachChannel([&](unsigned c) {
      const std::int16_t v = valueOf(c);
      const auto floorHalf = static_cast<std::int16_t>(frame + (v >> 1));
      frame = static_cast<std::int16_t>(floorHalf + (v & 1 & (static_cast<std::uint16_t>(floorHalf) >> 15)));
    });
    return frame;
  } else if constexpr (std::is_integral_v<Value>) {
    constexpr auto count = static_cast<std::int32_t>(channels);
    std::int32_t frame = 0;
    forEachChannel(
        [&](unsigned c) { frame = (frame * count + static_cast<std::int32_t>(valueOf(c))) / count; });
    return static_cast<std::int16_t>(frame);
  } else {
    double frame = 0;
    forEachChannel([&](unsigned c) {
      frame = std::trunc(frame + static_cast<double>(valueOf(c)) / channels);
      if (std::isnan(frame)) frame = 0;
    });
    return static_cast<std::int16_t>(frame);
  }
}

// Frames are mixed in fixed-size blocks into a local array, which the compiler knows overlaps nothing, so the
// integer paths vectorise at -O2; the frames past the last whole block take the same rule one by one. `out`
// takes two bytes per frame, in the machine's order, at any alignment.
template <unsigned channels, typename ValueAt>
void mixInto(std::uint8_t* out, std::size_t frameCount, const ValueAt& valueAt) {
  constexpr std::size_t kBlock = 16;
  const auto mixAt = [&](std::size_t i) {
    return mixFrame<channels>([&](unsigned c) { return valueAt(i, c); });
  };
  std::size_t i = 0;
  for (; i + kBlock <= frameCount; i += kBlock) {
    std::int16_t block[kBlock];
    for (std::size_t j = 0; j < kBlock; ++j) block[j] = mixAt(i + j);
    std::memcpy(out + 2 * i, block, sizeof block);
  }
  for (; i < frameCount; ++i) {
    const std::int16_t frame = mixAt(i);
    std::memcpy(out + 2 * i, &frame, sizeof frame);
  }
}

// Mixes `frameCount` frames of a mono (1) or stereo (2) source, the only channel counts the decoders accept,
// from separate channels: `valueAt(i, c)` gives frame i's value of channel c.
template <typename ValueAt>
void mixFramesInto(std::uint8_t* out, std::size_t frameCount, unsigned channels, const ValueAt& valueAt) {
  if (channels == 1) {
    mixInto<1>(out, frameCount, valueAt);
  } else {
    mixInto<2>(out, frameCount, valueAt);
  }
}

// The same from interleaved channels: `sampleAt(k)` gives channel sample k, where frame i's channel c is
// sample i x channels + c. The channel count is a constant inside, so the compiler sees the stride.
template <typename SampleAt>
void mixInterleavedInto(std::uint8_t* out, std::size_t frameCount, unsigned channels,
                        const SampleAt& sampleAt) {
  if (channels == 1) {
    mixInto<1>(out, frameCount, [&](std::size_t i, unsigned) { return sampleAt(i); });
  } else {
    mixInto<2>(out, frameCount, [&](std::size_t i, unsigned c) { return sampleAt(2 * i + c); });
  }
}

}  // namespace vorp
