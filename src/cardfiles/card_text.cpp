/*
 * Converts between the UTF-8 text the program uses and the one-byte-per-character text of card
 * files. nextCodePoint decodes UTF-8 one code point at a time for cardTextBytes, which keeps the
 * low byte of each UTF-16 code unit. cardBytesText widens each byte to U+0000–U+00FF and encodes
 * it back as UTF-8, so text made only of those characters survives a round trip.
 */
#include "cardfiles/card_text.h"

namespace vorp {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes one code point at `pos` and moves past it; a malformed sequence gives U+FFFD for its first byte.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  // Leads 0xC0 and 0xC1 get length 0, so two-byte overlong forms are rejected here, and no lead of
  // 0xF5 or above starts a valid sequence.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 1) return text[pos++];
  // Only the lead byte is skipped, so each following byte is decoded afresh on the next call.
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return replacementCharacter;
  }
  // Example: "é" is C3 A9; 0xC3 & 0x1F = 0x03, then 0x03 << 6 | 0x29 = 0xE9.
  char32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return replacementCharacter;
    }
    point = point << 6 | (next & 0x3F);
  }
  bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  bool invalid = point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF);
  if (overlong || invalid) {
    ++pos;
    return replacementCharacter;
  }
  pos += length;
  return point;
}

}  // namespace

std::vector<std::uint8_t> cardTextBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t point = nextCodePoint(text, pos);
    if (point >= 0x10000) {
      // A surrogate pair: two code units, each giving its low byte.
      char32_t offset = point - 0x10000;
      bytes.push_back(static_cast<std::uint8_t>(0xD800 | offset >> 10));
      bytes.push_back(static_cast<std::uint8_t>(0xDC00 | (offset & 0x3FF)));
    } else {
      bytes.push_back(static_cast<std::uint8_t>(point));
    }
  }
  return bytes;
}

std::string cardBytesText(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | byte >> 6);
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

}  // namespace vorp
