#include "base/json_reader.h"

#include <string_view>

#include "base/errors.h"

namespace vorp {

nlohmann::ordered_json parseJson(const std::string& text) {
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser's own message, without its "[json.exception...] " tag.
    std::string_view message = error.what();
    auto tagEnd = message.find("] ");
    throw JsonSyntaxError(
        std::string(tagEnd == std::string_view::npos ? message : message.substr(tagEnd + 2)));
  }
}

}  // namespace vorp
