// The SoundFont reader over the General MIDI banks that Debian ships, when they are installed: every
// instrument reads, positions lie inside the frames or the model reports them, and a second read gives the
// same answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "import/multisample_file.h"

namespace vorp {
namespace {

// istreambuf_iterator copies raw bytes without skipping whitespace.
std::vector<std::uint8_t> readWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Loop points are checked only for looped samples, and each position is compared with the frame
// count as a double.
bool positionsInsideFrames(const Sample& sample) {
  double frames = static_cast<double>(sample.frames());
  bool inside = sample.start >= 0 && sample.end <= frames;
  if (sample.isLooped()) inside = inside && sample.loopStart >= 0 && sample.loopEnd <= frames;
  return inside;
}

class RealBankTest : public testing::TestWithParam<const char*> {};

TEST_P(RealBankTest, ReadsEveryInstrumentTheSameWayTwice) {
  std::string path = GetParam();
  // Skipped rather than failed, so the suite passes on machines without the bank.
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << path << " is not installed (package of the General MIDI bank)";
  auto bytes = readWhole(path);
  auto first = readSf2(path, bytes);
  auto second = readSf2(path, bytes);

  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t w = 0; w < first.size(); ++w) {
    const auto& waveform = first[w];
    SCOPED_TRACE(waveform.name);
    ASSERT_FALSE(waveform.samples.empty());
    ASSERT_EQ(waveform.samples.size(), second[w].samples.size());
    for (std::size_t z = 0; z < waveform.samples.size(); ++z) {
      const auto& sample = waveform.samples[z];
      const auto& again = second[w].samples[z];
      // A position outside the frames is acceptable only when the sample reports an error.
      EXPECT_TRUE(positionsInsideFrames(sample) || sample.hasError()) << sample.name;
      // The source names the waveform's index and the sample's position in it.
      EXPECT_EQ(sample.source, SampleSource::sf2(static_cast<int>(w), path, static_cast<int>(z)));
      EXPECT_EQ(sample.source, again.source);
      EXPECT_EQ(sample.name, again.name);
      EXPECT_EQ(sample.rate, again.rate);
      EXPECT_EQ(sample.key, again.key);
      EXPECT_EQ(sample.highKey, again.highKey);
      EXPECT_EQ(sample.start, again.start);
      EXPECT_EQ(sample.end, again.end);
      EXPECT_EQ(sample.loopStart, again.loopStart);
      EXPECT_EQ(sample.loopEnd, again.loopEnd);
      EXPECT_EQ(sample.loopMode, again.loopMode);
      EXPECT_EQ(*sample.data, *again.data);
      if (z > 0) {
        // Less-or-equal, because equal top keys may both be kept.
        EXPECT_LE(waveform.samples[z - 1].highKey, sample.highKey);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, RealBankTest,
                         testing::Values("/usr/share/sounds/sf2/TimGM6mb.sf2",
                                         "/usr/share/sounds/sf2/FluidR3_GM.sf2"));

}  // namespace
}  // namespace vorp
