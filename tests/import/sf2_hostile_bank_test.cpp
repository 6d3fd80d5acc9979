// SoundFont banks made to exhaust memory or time: many sample headers over the same data share one copy of
// its frames, headers of different ranges may copy at most 4 times the sample data, and zones or instruments
// whose indexes go backwards (sharing generators or zones) are refused.
#include <gtest/gtest.h>

#include "import/multisample_file.h"
#include "import/sf2_builder.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

using test::chunk;
using test::list;
using test::putName;
using test::putU16;
using test::Sf2Builder;
using test::Sf2Header;
using test::SfBytes;
namespace gen = test::gen;

const std::string tooMuch = "Invalid SF2 file (its sample headers name more than 4 times its sample data)";

// A bank of one block of `frames` frames of data and, per range, a header over it and an instrument playing
// that header.
SfBytes bankOfRanges(std::size_t frames, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
  Sf2Builder bank;
  bank.sample(std::vector<std::int16_t>(frames, 7));
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    int id = bank.header(Sf2Header{.start = ranges[i].first, .end = ranges[i].second});
    bank.instrument("i" + std::to_string(i), {{gen::keyRange(0, 127), gen::sampleID(id)}});
  }
  return bank.build();
}

TEST(Sf2HostileBank, HeadersOverOneRangeShareOneCopy) {
  // A thousand headers over the whole of 1 MB of data: one copy of its frames, not a thousand.
  constexpr std::uint32_t frames = 512 * 1024;
  auto bytes = bankOfRanges(frames, std::vector<std::pair<std::uint32_t, std::uint32_t>>(1000, {0, frames}));
  auto waveforms = readSf2("/b.sf2", bytes);
  ASSERT_EQ(waveforms.size(), 1000u);
  for (const auto& waveform : waveforms) EXPECT_EQ(waveform.samples.at(0).data, waveforms[0].samples[0].data);
  EXPECT_EQ(waveforms[0].samples[0].frames(), frames);
}

TEST(Sf2HostileBank, DistinctRangesMayCopyFourTimesTheData) {
  constexpr std::uint32_t n = 1024 * 1024;
  // n + (n - 1) + (n - 1) + (n - 2) + 4 frames: exactly four times the data.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges = {{0, n}, {1, n}, {0, n - 1}, {2, n}, {0, 4}};
  auto waveforms = readSf2("/b.sf2", bankOfRanges(n, ranges));
  EXPECT_EQ(waveforms.at(4).samples.at(0).frames(), 4u);
  ranges.push_back({0, 1});
  EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", bankOfRanges(n, ranges)); }), tooMuch);
}

TEST(Sf2HostileBank, ManyHeadersOfDifferentRangesFailSoon) {
  constexpr std::uint32_t n = 512 * 1024;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::uint32_t i = 0; i < 1000; ++i) ranges.push_back({i, n});
  EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", bankOfRanges(n, ranges)); }), tooMuch);
}

TEST(Sf2HostileBank, ASmallBankMayCopyUpToOneMebiFrame) {
  // 500 headers over 1,000 frames copy 375,250 frames: far more than four times the data, yet little.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::uint32_t i = 0; i < 500; ++i) ranges.push_back({i, 1000});
  EXPECT_EQ(readSf2("/b.sf2", bankOfRanges(1000, ranges)).size(), 500u);
}

// The instrument layer written by hand: instruments' bag indexes, bags' generator indexes, and generators
// that all play sample header 0 over the keys 0-127.
SfBytes bankOfIndexes(const std::vector<std::uint16_t>& bagIndexes,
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
  for (std::uint32_t value : {0u, 4u, 0u, 0u, 44100u}) test::putU32(shdr, value);
  shdr.insert(shdr.end(), {60, 0, 0, 0, 1, 0});
  smpl.resize(8, 1);
  return list("RIFF", "sfbk",
              {chunk("inst", inst), chunk("ibag", ibag), chunk("igen", igen), chunk("shdr", shdr),
               chunk("smpl", smpl)});
}

TEST(Sf2HostileBank, IndexesThatGoBackwardsAreRefused) {
  struct Case {
    const char* what;
    SfBytes bytes;
    std::string message;
  };
  // Zones all pointing at one range of 65,534 generators took time quadratic in the bank's size.
  std::vector<std::uint16_t> sharedGenerators;
  for (int i = 0; i < 5000; ++i) sharedGenerators.push_back(i % 2 ? 65534 : 0);
  // So did instruments all pointing at one range of zones.
  std::vector<std::uint16_t> sharedZones;
  for (int i = 0; i < 5000; ++i) sharedZones.push_back(i % 2 ? 2 : 0);
  const Case cases[] = {
      {"a zone's generators end before they begin", bankOfIndexes({0, 2}, {2, 0, 2}, 2),
       "Invalid SF2 file (a zone of instrument 0 \"i0\" ends before its first generator)"},
      {"zones sharing one range of generators", bankOfIndexes({0, 4999}, sharedGenerators, 65534),
       "Invalid SF2 file (a zone of instrument 0 \"i0\" ends before its first generator)"},
      {"an instrument ends before its first zone", bankOfIndexes({1, 0, 2}, {0, 2, 4}, 4),
       "Invalid SF2 file (instrument 0 \"i0\" ends before its first zone)"},
      {"instruments sharing one range of zones", bankOfIndexes(sharedZones, {0, 2, 4}, 4),
       "Invalid SF2 file (instrument 1 \"i1\" ends before its first zone)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", c.bytes); }), c.message) << c.what;
  // Equal indexes make an empty zone, no fault of its own.
  EXPECT_EQ(readSf2("/b.sf2", bankOfIndexes({0, 2}, {0, 0, 2}, 2)).size(), 1u);
}

}  // namespace
}  // namespace vorp
