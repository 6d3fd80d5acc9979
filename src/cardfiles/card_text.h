// Texts inside card images and card dumps: one byte per character. A card image keeps the low 8 bits of each
// UTF-16 code unit of a name; a byte read from a card file is the character of the same code (ISO 8859-1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorp {

// One byte per UTF-16 code unit of the UTF-8 text; a malformed UTF-8 byte counts as U+FFFD.
std::vector<std::uint8_t> cardTextBytes(std::string_view text);

// The bytes as ISO 8859-1 characters, in UTF-8.
std::string cardBytesText(std::span<const std::uint8_t> bytes);

}  // namespace vorp
