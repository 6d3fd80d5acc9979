// Reading JSON text without recursion and in one pass: nesting deeper than a fixed bound is refused, numbers
// beyond the range of a double read as infinities (as a JavaScript engine reads them), and every failure
// carries the reader's own text.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorp {

// Far past any file the editor reads or writes; deeper input is refused before the parser's caller, or a copy
// or a comparison of the value, could run out of stack.
inline constexpr std::size_t maxJsonDepth = 512;

// Objects of an ordered_json keep their members in the order read; a repeated member keeps its first place
// and its last value. Text that is not JSON fails with a JsonSyntaxError ("parse error at line 1, column 8:
// ..."); nesting deeper than maxJsonDepth fails with a VorpError "Invalid <kind>: nested deeper than 512
// levels", where `kind` names what is read ("project file").
template <typename Json = nlohmann::ordered_json>
Json parseJson(std::string_view text, std::string_view kind);

extern template nlohmann::ordered_json parseJson<nlohmann::ordered_json>(std::string_view, std::string_view);
extern template nlohmann::json parseJson<nlohmann::json>(std::string_view, std::string_view);

}  // namespace vorp
