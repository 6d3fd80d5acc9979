// SoundFont banks made to exhaust memory or time, for the reader's tests and the fuzz targets' corpus: many
// sample headers over one block of data, and instrument layers whose indexes go backwards.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "import/sf2_builder.h"

namespace vorp::test {

// A bank of one block of `frames` frames of data and, per range, a header over it and an instrument playing
// that header.
inline SfBytes sf2BankOfRanges(std::size_t frames,
                               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
  Sf2Builder bank;
  bank.sample(std::vector<std::int16_t>(frames, 7));
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    int id = bank.header(Sf2Header{.start = ranges[i].first, .end = ranges[i].second});
    bank.instrument("i" + std::to_string(i), {{gen::keyRange(0, 127), gen::sampleID(id)}});
  }
  return bank.build();
}

// The instrument layer written by hand: instruments' bag indexes, bags' generator indexes, and generators
// that all play sample header 0 over the keys 0-127.
inline SfBytes sf2BankOfIndexes(const std::vector<std::uint16_t>& bagIndexes,
                                const std::vector<std::uint16_t>& genIndexes, std::size_t generatorCount) {
  SfBytes inst, ibag, igen, shdr, smpl;
  for (std::size_t i = 0; i < bagIndexes.size(); ++i) {
    putName(inst, "i" + std::to_string(i));
    putU16(inst, bagIndexes[i]);
  }
  for (auto index : genIndexes) {
    putU16(ibag, index);
    putU16(ibag, 0);
  }
  for (std::size_t g = 0; g < generatorCount; ++g) {
    auto generator = g % 2 ? gen::sampleID(0) : gen::keyRange(0, 127);
    putU16(igen, generator.op);
    putU16(igen, static_cast<std::uint16_t>(generator.amount));
  }
  putName(shdr, "s");
  for (std::uint32_t value : {0u, 4u, 0u, 0u, 44100u}) putU32(shdr, value);
  shdr.insert(shdr.end(), {60, 0, 0, 0, 1, 0});
  smpl.resize(8, 1);
  return list("RIFF", "sfbk",
              {chunk("inst", inst), chunk("ibag", ibag), chunk("igen", igen), chunk("shdr", shdr),
               chunk("smpl", smpl)});
}

// Zones that all point at one range of 65,534 generators, and instruments that all point at one range of
// zones: reading either took time quadratic in the bank's size.
inline SfBytes sf2ZonesSharingGenerators() {
  std::vector<std::uint16_t> genIndexes;
  for (int i = 0; i < 5000; ++i) genIndexes.push_back(i % 2 ? 65534 : 0);
  return sf2BankOfIndexes({0, 4999}, genIndexes, 65534);
}
inline SfBytes sf2InstrumentsSharingZones() {
  std::vector<std::uint16_t> bagIndexes;
  for (int i = 0; i < 5000; ++i) bagIndexes.push_back(i % 2 ? 2 : 0);
  return sf2BankOfIndexes(bagIndexes, {0, 2, 4}, 4);
}

}  // namespace vorp::test
