// The one rule for well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), for readers
// that check text or replace what is malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorp {

// The length of the well-formed UTF-8 sequence at the front of `bytes` (which must not be empty), or 0 when
// it is malformed; `maximal` is then the length of its longest start that could have begun a valid sequence,
// the part a lenient reader replaces by one U+FFFD.
std::size_t utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t& maximal);

}  // namespace vorp
