// The buffer the large parts of a file are made in: growing past its room keeps what it held.
#include "base/large_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace vorp {
namespace {

TEST(LargeBuffer, GrowingPastItsRoomKeepsWhatItHeld) {
  LargeBuffer buffer;
  buffer.resizeForOverwrite(3000);
  std::iota(buffer.data(), buffer.data() + 3000, std::uint8_t{0});
  buffer.resizeForOverwrite(5 << 20);  // past the first large page
  buffer.data()[(5 << 20) - 1] = 9;
  ASSERT_EQ(buffer.size(), std::size_t{5 << 20});
  for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(buffer.data()[i], static_cast<std::uint8_t>(i)) << i;
  buffer.resizeForOverwrite(10);
  EXPECT_EQ(buffer.bytes().size(), 10u);
  EXPECT_EQ(buffer.bytes()[9], 9u);

  LargeBuffer moved = std::move(buffer);
  EXPECT_EQ(moved.size(), 10u);
  buffer = std::move(moved);
  EXPECT_EQ(buffer.bytes()[5], 5u);
}

}  // namespace
}  // namespace vorp
