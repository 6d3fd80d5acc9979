// UTF-8 checks and the lenient decoding of file text: a leading byte-order mark goes, and each invalid
// sequence (its longest start that could have begun a valid character) becomes U+FFFD.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorp {

std::string decodeUtf8Lossy(std::span<const std::uint8_t> bytes);

bool isValidUtf8(std::string_view text);

}  // namespace vorp
