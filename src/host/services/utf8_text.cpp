// A hand decoder following the Unicode rule of replacing maximal invalid subparts.
#include "host/services/utf8_text.h"

namespace vorp {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid character starting at `at`, or the negated length of its maximal invalid subpart (at
// least one byte).
long characterLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t lead = bytes[at];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low =
      0x80;  // bounds of the byte after the lead: they exclude overlongs, surrogates, > U+10FFFF
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return -static_cast<long>(i);
    const std::uint8_t next = bytes[at + i];
    const bool inRange = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!inRange) return -static_cast<long>(i);
  }
  return static_cast<long>(length);
}

}  // namespace

std::string decodeUtf8Lossy(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
  std::string text;
  text.reserve(bytes.size() - at);
  while (at < bytes.size()) {
    long length = characterLength(bytes, at);
    if (length > 0) {
      text.append(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::size_t>(length));
      at += static_cast<std::size_t>(length);
    } else {
      text += kReplacement;
      at += static_cast<std::size_t>(-length);
    }
  }
  return text;
}

bool isValidUtf8(std::string_view text) {
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  for (std::size_t at = 0; at < bytes.size();) {
    long length = characterLength(bytes, at);
    if (length < 0) return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace vorp
