// Decoding the fixed-size names of SoundFont records as UTF-8 with replacement characters.
#include "import/sf2_string.h"

#include <algorithm>

namespace vorp {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the front of `bytes`, or 0 when it is malformed; `maximal`
// is then the length of its longest well-formed prefix, replaced by one U+FFFD.
std::size_t sequenceLength(std::span<const std::uint8_t> bytes, std::size_t& maximal) {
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
    if (k == 1 && lead == 0xE0) low = 0xA0;
    if (k == 1 && lead == 0xED) high = 0x9F;
    if (k == 1 && lead == 0xF0) low = 0x90;
    if (k == 1 && lead == 0xF4) high = 0x8F;
    if (bytes[k] < low || bytes[k] > high) return 0;
    maximal = k + 1;
  }
  return length;
}

}  // namespace

std::string readSf2String(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  auto field = bytes.subspan(std::min(offset, bytes.size()));
  field = field.first(std::min(length, field.size()));
  field = field.first(std::find(field.begin(), field.end(), 0) - field.begin());

  std::string text;
  text.reserve(field.size());
  while (!field.empty()) {
    std::size_t maximal = 0;
    std::size_t valid = sequenceLength(field, maximal);
    if (valid) {
      text.append(field.begin(), field.begin() + valid);
      field = field.subspan(valid);
    } else {
      text += replacementCharacter;
      field = field.subspan(maximal);
    }
  }
  return text;
}

}  // namespace vorp
