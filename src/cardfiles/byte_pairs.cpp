/*
 * Copies the bytes whole, then swaps pairs in place, so the loop stops before a lone last byte.
 */
#include "cardfiles/byte_pairs.h"

namespace vorp {

std::vector<std::uint8_t> swapBytePairs(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> swapped(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return swapped;
}

}  // namespace vorp
