// The value of a JSON number as the reader keeps it: a whole number as a signed or unsigned 64-bit integer
// when it fits, anything else as a double, where a number beyond a double's range is an infinity (a
// JavaScript engine reads 1e400 as Infinity) and one too close to zero is zero.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace vorp {

using JsonNumber = std::variant<std::int64_t, std::uint64_t, double>;

// `token` is a number as the JSON grammar writes it, already checked.
JsonNumber jsonNumberValue(std::string_view token);

}  // namespace vorp
