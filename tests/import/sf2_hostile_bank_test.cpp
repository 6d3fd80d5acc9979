// SoundFont banks made to exhaust memory or time: many sample headers over the same data share one copy of
// its frames, headers of different ranges may copy at most 4 times the sample data, and zones or instruments
// whose indexes go backwards (sharing generators or zones) are refused.
#include <gtest/gtest.h>

#include "import/multisample_file.h"
#include "import/sf2_hostile_banks.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

using test::sf2BankOfIndexes;
using test::sf2BankOfRanges;
using test::sf2InstrumentsSharingZones;
using test::sf2ZonesSharingGenerators;
using test::SfBytes;

const std::string tooMuch = "Invalid SF2 file (its sample headers name more than 4 times its sample data)";

TEST(Sf2HostileBank, HeadersOverOneRangeShareOneCopy) {
  // A thousand headers over the whole of 1 MB of data: one copy of its frames, not a thousand.
  constexpr std::uint32_t frames = 512 * 1024;
  auto bytes =
      sf2BankOfRanges(frames, std::vector<std::pair<std::uint32_t, std::uint32_t>>(1000, {0, frames}));
  auto waveforms = readSf2("/b.sf2", bytes);
  ASSERT_EQ(waveforms.size(), 1000u);
  for (const auto& waveform : waveforms) EXPECT_EQ(waveform.samples.at(0).data, waveforms[0].samples[0].data);
  EXPECT_EQ(waveforms[0].samples[0].frames(), frames);
}

TEST(Sf2HostileBank, DistinctRangesMayCopyFourTimesTheData) {
  constexpr std::uint32_t n = 1024 * 1024;
  // n + (n - 1) + (n - 1) + (n - 2) + 4 frames: exactly four times the data.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges = {{0, n}, {1, n}, {0, n - 1}, {2, n}, {0, 4}};
  auto waveforms = readSf2("/b.sf2", sf2BankOfRanges(n, ranges));
  EXPECT_EQ(waveforms.at(4).samples.at(0).frames(), 4u);
  ranges.push_back({0, 1});
  EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", sf2BankOfRanges(n, ranges)); }), tooMuch);
}

TEST(Sf2HostileBank, ManyHeadersOfDifferentRangesFailSoon) {
  constexpr std::uint32_t n = 512 * 1024;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::uint32_t i = 0; i < 1000; ++i) ranges.push_back({i, n});
  EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", sf2BankOfRanges(n, ranges)); }), tooMuch);
}

TEST(Sf2HostileBank, ASmallBankMayCopyUpToOneMebiFrame) {
  // 500 headers over 1,000 frames copy 375,250 frames: far more than four times the data, yet little.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::uint32_t i = 0; i < 500; ++i) ranges.push_back({i, 1000});
  EXPECT_EQ(readSf2("/b.sf2", sf2BankOfRanges(1000, ranges)).size(), 500u);
}

TEST(Sf2HostileBank, IndexesThatGoBackwardsAreRefused) {
  struct Case {
    const char* what;
    SfBytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"a zone's generators end before they begin", sf2BankOfIndexes({0, 2}, {2, 0, 2}, 2),
       "Invalid SF2 file (a zone of instrument 0 \"i0\" ends before its first generator)"},
      {"zones sharing one range of generators", sf2ZonesSharingGenerators(),
       "Invalid SF2 file (a zone of instrument 0 \"i0\" ends before its first generator)"},
      {"an instrument ends before its first zone", sf2BankOfIndexes({1, 0, 2}, {0, 2, 4}, 4),
       "Invalid SF2 file (instrument 0 \"i0\" ends before its first zone)"},
      {"instruments sharing one range of zones", sf2InstrumentsSharingZones(),
       "Invalid SF2 file (instrument 1 \"i1\" ends before its first zone)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorMessageOf([&] { readSf2("/b.sf2", c.bytes); }), c.message) << c.what;
  // Equal indexes make an empty zone, no fault of its own.
  EXPECT_EQ(readSf2("/b.sf2", sf2BankOfIndexes({0, 2}, {0, 0, 2}, 2)).size(), 1u);
}

}  // namespace
}  // namespace vorp
