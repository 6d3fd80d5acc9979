// Builds WAV files byte by byte for tests: the RIFF header, chunks in any order with true or false sizes, and
// the sample bytes of each stored form.
//
//   Bytes file = WavBuilder().fmt({.channels = 2, .bits = 16}).data(pcm16({1, -1, 3, 3})).bytes();
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/host_services.h"

namespace vorp {

inline void appendLittleEndian(Bytes& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Sample bytes, little-endian and packed, one list entry per channel sample.
inline Bytes pcm8(std::initializer_list<std::uint8_t> values) {
  return Bytes(values);
}
inline Bytes pcmInt(std::initializer_list<std::int64_t> values, std::size_t width) {
  Bytes out;
  for (std::int64_t value : values) appendLittleEndian(out, static_cast<std::uint64_t>(value), width);
  return out;
}
inline Bytes pcm16(std::initializer_list<std::int64_t> values) {
  return pcmInt(values, 2);
}
inline Bytes pcm24(std::initializer_list<std::int64_t> values) {
  return pcmInt(values, 3);
}
inline Bytes pcm32(std::initializer_list<std::int64_t> values) {
  return pcmInt(values, 4);
}
inline Bytes float32(std::initializer_list<float> values) {
  Bytes out;
  for (float value : values) appendLittleEndian(out, std::bit_cast<std::uint32_t>(value), 4);
  return out;
}
inline Bytes float64(std::initializer_list<double> values) {
  Bytes out;
  for (double value : values) appendLittleEndian(out, std::bit_cast<std::uint64_t>(value), 8);
  return out;
}

struct WavFormatFields {
  std::uint16_t code = 1;  // 1 integer PCM, 3 floating point
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::size_t bodySize = 16;  // 18 or 40 add zeroed extension bytes
};

class WavBuilder {
 public:
  // Replaces the "RIFF" or "WAVE" magic, for files that must fail on it.
  WavBuilder& magic(std::string_view riff, std::string_view wave) {
    riff_ = riff;
    wave_ = wave;
    return *this;
  }

  // A chunk whose size field says `declaredSize` when given, else the body's true size. No pad byte follows.
  WavBuilder& chunk(std::string_view id, const Bytes& body, std::optional<std::uint32_t> declaredSize = {}) {
    chunks_.insert(chunks_.end(), id.begin(), id.end());
    appendLittleEndian(chunks_, declaredSize.value_or(static_cast<std::uint32_t>(body.size())), 4);
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    return *this;
  }

  WavBuilder& junk(std::size_t size) { return chunk("JUNK", Bytes(size, 0)); }

  WavBuilder& fmt(const WavFormatFields& fields) {
    Bytes body;
    appendLittleEndian(body, fields.code, 2);
    appendLittleEndian(body, fields.channels, 2);
    appendLittleEndian(body, fields.rate, 4);
    const std::uint32_t blockAlign = fields.channels * (fields.bits / 8u);
    appendLittleEndian(body, fields.rate * blockAlign, 4);
    appendLittleEndian(body, blockAlign, 2);
    appendLittleEndian(body, fields.bits, 2);
    body.resize(std::max(body.size(), fields.bodySize), 0);
    return chunk("fmt ", body);
  }

  WavBuilder& data(const Bytes& samples, std::optional<std::uint32_t> declaredSize = {}) {
    return chunk("data", samples, declaredSize);
  }

  Bytes bytes() const {
    Bytes out(riff_.begin(), riff_.end());
    appendLittleEndian(out, 4 + chunks_.size(), 4);
    out.insert(out.end(), wave_.begin(), wave_.end());
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }

 private:
  std::string_view riff_ = "RIFF";
  std::string_view wave_ = "WAVE";
  Bytes chunks_;
};

}  // namespace vorp
