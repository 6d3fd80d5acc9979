// The records of a SoundFont bank's instrument and sample chunks, read from the chunks the walk found.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import/sf2_chunks.h"

namespace vorp {

struct Sf2Instrument {
  std::string name;
  std::uint16_t bagIndex = 0;
};

struct Sf2Bag {
  std::uint16_t generatorIndex = 0;
};

struct Sf2Generator {
  std::uint16_t op = 0;
  std::int16_t amount = 0;
};

struct Sf2SampleHeader {
  std::string name;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t sampleRate = 0;
  std::uint8_t originalPitch = 0;
  std::int8_t pitchCorrection = 0;
};

// Records of a missing chunk are empty lists; the reader checks for the chunks themselves.
struct Sf2Records {
  std::vector<Sf2Instrument> instruments;
  std::vector<Sf2Bag> bags;
  std::vector<Sf2Generator> generators;
  std::vector<Sf2SampleHeader> headers;
  // The sample data: whole 16-bit little-endian values only.
  std::span<const std::uint8_t> sampleData;

  std::size_t sampleCount() const { return sampleData.size() / 2; }
};

// Record counts round up (a part record at a chunk's end is read whole, over the chunk's end); the sample
// data rounds down. Fails when a record would run past the end of the bytes.
Sf2Records readSf2Records(std::span<const std::uint8_t> bytes, const Sf2Chunks& chunks);

}  // namespace vorp
