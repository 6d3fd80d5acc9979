// The value limits, the float scale and the channel-mixing rule that the audio decoders share.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "import/sample_conversion.h"

namespace vorp {
namespace {

// clampInt16 works on doubles: values past either end are pulled to -32768 or 32767, fractions
// inside the range are kept, and NaN passes through as NaN.
TEST(SampleConversion, ClampKeepsValuesInsideTheRangeFractionIncluded) {
  EXPECT_EQ(clampInt16(40000), 32767);
  EXPECT_EQ(clampInt16(-40000), -32768);
  EXPECT_EQ(clampInt16(32767), 32767);
  EXPECT_EQ(clampInt16(-32768), -32768);
  EXPECT_EQ(clampInt16(12.5), 12.5);
  EXPECT_TRUE(std::isnan(clampInt16(std::numeric_limits<double>::quiet_NaN())));
}

// The scale is 32767 on both sides, so -1.0 gives -32767 and only values below -1.0 reach -32768
// through the clamp; the result is not rounded, so 0.5 gives 16383.5.
TEST(SampleConversion, FloatScaleIs32767) {
  EXPECT_EQ(floatToInt16(1.0), 32767);
  EXPECT_EQ(floatToInt16(-1.0), -32767);
  EXPECT_EQ(floatToInt16(2.0), 32767);
  EXPECT_EQ(floatToInt16(-2.0), -32768);
  EXPECT_EQ(floatToInt16(0.5), 16383.5);
}

// Picks the one- or two-channel form at run time so that table rows can give the channel count as
// a plain number.
std::int16_t mixed(std::array<double, 2> values, unsigned channels) {
  const auto valueOf = [&](unsigned c) { return values[c]; };
  return channels == 1 ? mixFrame<1>(valueOf) : mixFrame<2>(valueOf);
}

// Each channel adds half its value and the running sum is cut toward zero after each: {1, 1} gives
// trunc(0.5) = 0, then trunc(0 + 0.5) = 0, and one channel of -1.5 gives -1. With NaN the place
// matters: NaN last gives 0, while NaN first still lets the second channel's half, 50, through.
TEST(SampleConversion, MixingCutsTowardZeroAfterEveryChannel) {
  EXPECT_EQ(mixed({3, 3}, 2), 2);
  EXPECT_EQ(mixed({1, 1}, 2), 0);
  EXPECT_EQ(mixed({-3, -3}, 2), -2);
  EXPECT_EQ(mixed({-1.5, 0}, 1), -1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(mixed({100, nan}, 2), 0);
  EXPECT_EQ(mixed({nan, 100}, 2), 50);
}

// The integer form of the rule, used for integer samples, must give what the double form gives.
TEST(SampleConversion, IntegerMixingMatchesTheDoubleRule) {
  // Steps of 251 and 241 sample the 16-bit range without walking every pair; the extra pairs below
  // pin each end of the range against any value.
  for (int a = -32768; a <= 32767; a += 251) {
    for (int b = -32768; b <= 32767; b += 241) {
      for (std::array<int, 2> pair :
           {std::array{a, b}, std::array{b, a}, std::array{a, -32768}, std::array{32767, b}}) {
        // The lambda returns int16_t, which picks the integer form of mixFrame, compared against
        // the double form of the same pair.
        const auto integer = mixFrame<2>([&](unsigned c) { return static_cast<std::int16_t>(pair[c]); });
        ASSERT_EQ(integer, mixed({double(pair[0]), double(pair[1])}, 2)) << pair[0] << ", " << pair[1];
      }
    }
    // With one channel the integer form must return the sample itself, with no halving.
    ASSERT_EQ(mixFrame<1>([&](unsigned) { return static_cast<std::int16_t>(a); }), a);
  }
}

}  // namespace
}  // namespace vorp
