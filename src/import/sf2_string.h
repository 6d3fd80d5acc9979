// The fixed-size names of a SoundFont bank: bytes up to the first zero, decoded as UTF-8 with U+FFFD for each
// malformed sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vorp {

// The text of at most `length` bytes from `offset`, cut at the first zero byte and at the end of the bytes.
std::string readSf2String(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length);

}  // namespace vorp
