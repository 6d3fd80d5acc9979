// The waveform's error state and message, and the lowest key of each zone.
#include "model/waveform.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorp {
namespace {

// A sample with sound positions, and frames unless `withFrames` is false.
Sample soundSample(double highKey, bool withFrames = true) {
  Sample sample;
  sample.highKey = highKey;
  sample.end = 100;
  if (withFrames) sample.data = makeFrames({1, 2, 3});
  return sample;
}

// Start 200 past end 100 gives a position error.
Sample misplacedSample(double highKey, bool withFrames = true) {
  Sample sample = soundSample(highKey, withFrames);
  sample.start = 200;
  return sample;
}

Waveform waveformOf(std::vector<Sample> samples) {
  Waveform waveform;
  waveform.samples = std::move(samples);
  return waveform;
}

// Each zone starts one above the previous top key and the first at 0: top keys 40, 60, 127 give 0,
// 41, 61.
TEST(WaveformLowKeys, StartEachZoneAboveThePreviousTopKey) {
  EXPECT_EQ(waveformOf({soundSample(40), soundSample(60), soundSample(127)}).sampleLowKeys(),
            (std::vector<double>{0, 41, 61}));
  EXPECT_EQ(waveformOf({soundSample(127)}).sampleLowKeys(), (std::vector<double>{0}));
  EXPECT_TRUE(waveformOf({}).sampleLowKeys().empty());
}

// Priority runs no samples, every sample without frames, shared top keys, then empty data or
// position errors; between these last two the first faulty sample in the list decides.
TEST(WaveformError, GivesTheFirstMessageThatApplies) {
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    std::string message;
  };
  const Case cases[] = {
      {"no samples", {}, "No samples in waveform"},
      {"every sample empty",
       {soundSample(40, false), misplacedSample(60, false), soundSample(127, false)},
       "Missing sample data"},
      {"same top key", {soundSample(60), soundSample(60), misplacedSample(127)}, "Overlapping zones"},
      {"empty data first",
       {soundSample(40, false), misplacedSample(127)},
       "One or more samples have empty data"},
      {"position error first",
       {misplacedSample(40), soundSample(127, false)},
       "One or more samples have position errors"},
      {"sound", {soundSample(40), soundSample(127)}, ""},
  };
  for (const auto& c : cases) {
    Waveform waveform = waveformOf(c.samples);
    EXPECT_EQ(waveform.errorMessage(), c.message) << c.what;
    EXPECT_EQ(waveform.hasError(), !c.message.empty()) << c.what;
  }
}

// Empty samples means each sample lacks frames and at least one exists: one filled sample clears
// it.
TEST(WaveformError, FlagsEachCondition) {
  EXPECT_TRUE(waveformOf({}).hasNoSamples());
  EXPECT_FALSE(waveformOf({}).hasEmptySamples());
  EXPECT_TRUE(waveformOf({soundSample(1, false)}).hasEmptySamples());
  EXPECT_FALSE(waveformOf({soundSample(1, false), soundSample(2)}).hasEmptySamples());
}

// Not-a-number top keys match each other and 0.0 matches -0.0, so the check is not plain equality;
// one not-a-number among distinct keys is no duplicate.
TEST(WaveformError, DuplicateTopKeysCompareAsNumbers) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(waveformOf({soundSample(nan), soundSample(nan)}).hasDuplicateHighKeys());
  EXPECT_TRUE(waveformOf({soundSample(0.0), soundSample(-0.0)}).hasDuplicateHighKeys());
  EXPECT_TRUE(waveformOf({soundSample(10), soundSample(nan), soundSample(10)}).hasDuplicateHighKeys());
  EXPECT_FALSE(waveformOf({soundSample(nan), soundSample(10), soundSample(60.5)}).hasDuplicateHighKeys());
}

// The source defaults to a JSON string holding empty text, not JSON null.
TEST(WaveformDefaults, KeepTheEmptyTextAsSource) {
  Waveform waveform;
  EXPECT_EQ(waveform.name, "");
  EXPECT_EQ(waveform.source, nlohmann::ordered_json(""));
}

}  // namespace
}  // namespace vorp
