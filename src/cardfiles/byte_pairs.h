// The card view of a card dump: the dump's 16-bit words are stored low byte first, and with the two bytes of
// every word exchanged its structure reads big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorp {

// A copy with byte 2k and byte 2k + 1 exchanged for every k; an odd last byte stays where it is.
std::vector<std::uint8_t> swapBytePairs(std::span<const std::uint8_t> bytes);

}  // namespace vorp
