// Decoding the fixed-size names of SoundFont records as UTF-8 with replacement characters.
#include "import/sf2_string.h"

#include <algorithm>

#include "base/utf8_sequence.h"

namespace vorp {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

}  // namespace

std::string readSf2String(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  // Clamping the offset and then the length means a field that starts or runs past the end of the
  // bytes gives shorter or empty text instead of failing; with no zero byte, find returns the end
  // and the whole field is kept.
  auto field = bytes.subspan(std::min(offset, bytes.size()));
  field = field.first(std::min(length, field.size()));
  field = field.first(std::find(field.begin(), field.end(), 0) - field.begin());

  std::string text;
  text.reserve(field.size());
  while (!field.empty()) {
    std::size_t maximal = 0;
    // A nonzero result is a whole valid sequence, copied as is; otherwise the `maximal` bytes the
    // call reports are skipped and stand as one U+FFFD.
    std::size_t valid = utf8SequenceLength(field, maximal);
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
