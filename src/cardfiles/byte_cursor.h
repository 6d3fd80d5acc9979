// A position in the card view of a card dump, with readers that each advance it. Every read is checked by the
// underlying ByteReader: one that would pass the end fails with "Invalid card dump (truncated)".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/byte_reader.h"
#include "cardfiles/card_text.h"

namespace vorp {

inline constexpr std::string_view truncatedCardDumpMessage = "Invalid card dump (truncated)";

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> view)
      : reader_(view, std::string(truncatedCardDumpMessage)) {}

  void seek(std::size_t offset) { reader_.seek(offset); }
  void skipBytes(std::size_t count) { reader_.skip(count); }
  std::uint8_t readU8() { return reader_.u8(); }
  std::uint16_t readU16BE() { return reader_.u16be(); }
  std::span<const std::uint8_t> readBytes(std::size_t count) { return reader_.take(count); }
  // A 24-bit word address, as the byte offset it points at.
  std::size_t readWordAddress() { return 2 * static_cast<std::size_t>(reader_.u24be()); }
  // `count` bytes, one ISO 8859-1 character each, as UTF-8.
  std::string readChars(std::size_t count) { return cardBytesText(reader_.take(count)); }

 private:
  ByteReader reader_;
};

}  // namespace vorp
