/*
 * Validates one UTF-8 sequence by checking its lead byte and then the allowed range of each
 * following byte.
 */
#include "base/utf8_sequence.h"

namespace vorp {

std::size_t utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t& maximal) {
  std::uint8_t lead = bytes[0];
  maximal = 1;
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= bytes.size()) return 0;
    std::uint8_t low = 0x80, high = 0xBF;
    // Narrower second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and values
    // past U+10FFFF (F4); for example, ED A0 fails here with maximal 1.
    if (k == 1 && lead == 0xE0) low = 0xA0;
    if (k == 1 && lead == 0xED) high = 0x9F;
    if (k == 1 && lead == 0xF0) low = 0x90;
    if (k == 1 && lead == 0xF4) high = 0x8F;
    if (bytes[k] < low || bytes[k] > high) return 0;
    maximal = k + 1;
  }
  return length;
}

}  // namespace vorp
