/*
 * Generates the demo's sounds. demoTone sums four harmonics of a key's pitch, shaped by a fade-in
 * and a decay, into 16-bit frames. wavFile wraps such frames as mono 16-bit PCM behind a 44-byte
 * RIFF header, writing each field little-endian.
 */
#include "demo_sounds.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace vorp {
namespace {

// Writes the lowest `width` bytes, least significant first: 16 with width 4 gives the hex bytes 10
// 00 00 00.
void appendLittleEndian(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

FrameList demoTone(double key, double seconds, double rate, double brightness) {
  // The pitch is 440 Hz at key 69 and doubles every 12 keys, so key 60 gives about 261.6 Hz.
  const double frequency = 440.0 * std::pow(2.0, (key - 69) / 12);
  const auto count = static_cast<std::size_t>(seconds * rate);
  FrameList frames(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0;
    for (int harmonic = 1; harmonic <= 4; ++harmonic)
      value += std::pow(brightness, harmonic - 1) * std::sin(2 * std::numbers::pi * frequency * harmonic * t);
    // The tone ramps up over the first 5 ms, since t * 200 reaches 1 at 0.005 s, while decaying by
    // a factor of e^-1.5 each second.
    const double envelope = std::exp(-1.5 * t) * std::min(1.0, t * 200);
    frames[i] = static_cast<std::int16_t>(std::lround(value * envelope * 9000));
  }
  return frames;
}

Bytes wavFile(const FrameList& frames, double rate) {
  const auto dataSize = static_cast<std::uint32_t>(frames.size() * 2);
  const auto sampleRate = static_cast<std::uint32_t>(rate);
  Bytes out;
  for (char c : std::string_view("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size counts everything after this field: 36 header bytes plus the data.
  appendLittleEndian(out, 36 + dataSize, 4);
  for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  appendLittleEndian(out, 16, 4);
  appendLittleEndian(out, 1, 2);  // PCM
  appendLittleEndian(out, 1, 2);  // mono
  appendLittleEndian(out, sampleRate, 4);
  appendLittleEndian(out, sampleRate * 2, 4);
  appendLittleEndian(out, 2, 2);
  appendLittleEndian(out, 16, 2);
  for (char c : std::string_view("data")) out.push_back(static_cast<std::uint8_t>(c));
  appendLittleEndian(out, dataSize, 4);
  // The cast keeps each frame's two's-complement bits, so -1 is written as FF FF.
  for (std::int16_t frame : frames) appendLittleEndian(out, static_cast<std::uint16_t>(frame), 2);
  return out;
}

}  // namespace vorp
