// How a page request's URL becomes the path looked up in the asset table.
#pragma once

#include <string>
#include <string_view>

namespace vorp {

// The URL cut at "?" or "#", without the origin, without one trailing "/", percent-decoded (bytes that are
// not UTF-8 become U+FFFD), "index.html" when empty, and without one leading "/".
std::string prepareRequestPath(std::string_view url, std::string_view origin);

// "%XX" escapes decoded to bytes; a "%" not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view text);

// The table key of a path: components split at "/" and "\", empty and "." ones dropped, ".." kept as a
// component (so it never leaves the table), joined with "/" behind a leading "/".
std::string assetKey(std::string_view path);

}  // namespace vorp
