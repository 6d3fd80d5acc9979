// The rules by which a requested path is answered from the asset table.
#include "host/page/page_requests.h"

#include <optional>

#include "host/page/content_type.h"
#include "host/page/request_path.h"
#include "host/services/utf8_text.h"

namespace vorp {
namespace {

// Each answer carries its type both as a field and as a Content-Type header, with
// Access-Control-Allow-Origin set to the given origin.
PageResponse respond(int status, std::string_view type, std::string_view origin,
                     std::vector<std::uint8_t> body) {
  PageResponse response;
  response.status = status;
  response.contentType = type;
  response.headers = {{"Content-Type", std::string(type)},
                      {"Access-Control-Allow-Origin", std::string(origin)}};
  response.body = std::move(body);
  return response;
}

}  // namespace

PageResponse answerPageRequest(const AssetTable& assets, std::string_view url, std::string_view origin) {
  std::string path = prepareRequestPath(url, origin);
  // Candidates are tried in order: the path, the path with ".html", the path as a folder's
  // index.html, and finally index.html itself.
  const std::string candidates[] = {path, path + ".html", path + "/index.html", "index.html"};
  for (const std::string& candidate : candidates) {
    std::string key = assetKey(candidate);
    std::optional<std::vector<std::uint8_t>> bytes = assets.lookup(key);
    if (!bytes) continue;
    // HTML bytes that fail the UTF-8 check are replaced by the text decodeUtf8Lossy returns.
    if (key.ends_with(".html") &&
        !isValidUtf8({reinterpret_cast<const char*>(bytes->data()), bytes->size()})) {
      std::string text = decodeUtf8Lossy(*bytes);
      bytes->assign(text.begin(), text.end());
    }
    // The type comes from the requested path, not the matched key. "/about" answered from
    // "/about.html" still gets text/html, by sniffing or by the extension default.
    std::string_view type = contentTypeOf(path, *bytes);
    return respond(200, type, origin, std::move(*bytes));
  }
  // Status 500 is returned only when even the index.html candidate is missing.
  std::string message = "asset not found: " + path;
  return respond(500, "text/plain", origin, std::vector<std::uint8_t>(message.begin(), message.end()));
}

}  // namespace vorp
