// The content type of a served file: a signature sniffer for the common file kinds first, the path's
// extension after.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorp {

// The type the bytes' signature names, if any kind matches.
std::optional<std::string_view> sniffContentType(std::span<const std::uint8_t> bytes);

// The type of the text after the last "." of the path (the whole path when it has no "."); "text/html" for
// anything unknown.
std::string_view contentTypeByExtension(std::string_view path);

// ".svg" by extension; else the sniffed type, unless none or "text/plain"; else by extension.
std::string_view contentTypeOf(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace vorp
