// Reading JSON text: the parser's failure becomes a JsonSyntaxError with its message.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vorp {

// Objects keep their members in the order read.
nlohmann::ordered_json parseJson(const std::string& text);

}  // namespace vorp
