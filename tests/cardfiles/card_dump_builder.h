// Builds card dumps byte by byte for tests: the card header, the waveform table, each waveform block with its
// key map and sample records, and the frames. The layout is written big-endian into the card view, then every
// byte pair is exchanged, so the result is stored low byte first as the instrument stores it. Bytes that the
// reader must skip are filled with 0xEE.
//
//   Bytes dump = CardDumpBuilder().name("W7701     ").waveform({.samples = {{.frames = {1, 2, 3}}}}).bytes();
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_services.h"

namespace vorp {

// Word addresses written as they stand, for records that must point elsewhere.
struct DumpAddresses {
  std::uint32_t start = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t end = 0;
};

struct DumpSample {
  std::uint8_t volume = 100;
  std::uint8_t loopMode = 0;
  std::uint8_t keyByte = 60;
  std::vector<std::int16_t> frames{};
  // Frames from the start; the builder turns them into addresses next to where it puts the frames.
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  // Given: these addresses are written, and the frames are put at the start address.
  std::optional<DumpAddresses> addresses{};
};

struct DumpWaveform {
  std::string name = "WAVE0001";  // eight bytes, ISO 8859-1
  std::uint8_t detune = 0;
  std::array<std::uint8_t, 128> keyMap{};
  std::vector<DumpSample> samples{};
};

class CardDumpBuilder {
 public:
  CardDumpBuilder& cardID(std::uint16_t id) {
    cardID_ = id;
    return *this;
  }
  // Ten bytes, ISO 8859-1.
  CardDumpBuilder& name(std::string name) {
    name_ = std::move(name);
    return *this;
  }
  CardDumpBuilder& waveform(DumpWaveform waveform) {
    waveforms_.push_back(std::move(waveform));
    return *this;
  }
  // The waveform table names the blocks of these waveforms (positions among those given), in this order and
  // as often as listed; by default each waveform's block once.
  CardDumpBuilder& table(std::vector<std::size_t> waveforms) {
    table_ = std::move(waveforms);
    return *this;
  }
  // Overrides the waveform count of the header (the table still holds the waveforms given).
  CardDumpBuilder& declaredWaveformCount(std::uint8_t count) {
    declaredCount_ = count;
    return *this;
  }

  // The dump as stored.
  Bytes bytes() const;

 private:
  std::uint16_t cardID_ = 1000;
  std::string name_ = "MYCARD    ";
  std::vector<DumpWaveform> waveforms_;
  std::optional<std::vector<std::size_t>> table_;
  std::optional<std::uint8_t> declaredCount_;
};

// A dump whose 255 waveform entries name one block of 255 records, each over the same 32,768 frames: 65,025
// copies of its frames for a reader that copies each sample's.
Bytes dumpNamingOneRangeEverywhere();

// A key map giving keys from `firstKey` on to `sample`, for building maps zone by zone.
void mapKeys(std::array<std::uint8_t, 128>& keyMap, std::size_t firstKey, std::uint8_t sample);

}  // namespace vorp
