// Preparing a request's path and turning it into a table key.
#include "host/page/request_path.h"

#include <cstdint>
#include <span>

#include "host/services/utf8_text.h"

namespace vorp {
namespace {

// The value of one hex digit of either case, or -1 for any other character, which percentDecode
// takes as "leave this % as it is".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when both following characters are hex digits: "%41" gives 4 * 16
    // + 1 = 65, one byte, and the loop skips the two digits it consumed.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string prepareRequestPath(std::string_view url, std::string_view origin) {
  // A URL without "?" or "#" gives npos here, so substr keeps the whole URL.
  url = url.substr(0, url.find_first_of("?#"));
  // A URL that does not start with the origin yields an empty path, which ends as "index.html".
  std::string_view path = url.starts_with(origin) ? url.substr(origin.size()) : std::string_view{};
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percentDecode(path);
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size());
  // Lossy decoding would also drop a leading byte-order mark, which a path keeps.
  std::string text = isValidUtf8(decoded) ? decoded : decodeUtf8Lossy(bytes);
  // For example origin + "/" loses its trailing slash and comes out empty here; origin + "/app/"
  // gives "/app", then "app".
  if (text.empty()) return "index.html";
  if (text.front() == '/') text.erase(0, 1);
  return text;
}

std::string assetKey(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  // Using <= visits the empty component after a trailing separator, so "a\\./b/" yields "/a/b" and
  // an empty path yields "/".
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    if (!component.empty() && component != ".") {
      key += '/';
      key += component;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

}  // namespace vorp
