// Answers the web view's requests for the page's origin from the asset table. Only the URL matters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/page/asset_table.h"

namespace vorp {

struct PageResponse {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type first
  std::vector<std::uint8_t> body;
};

// The prepared path, then it with ".html", with "/index.html", then "index.html": the first found wins.
// Status 500 "asset not found: <path>" when not even index.html is there.
PageResponse answerPageRequest(const AssetTable& assets, std::string_view url, std::string_view origin);

}  // namespace vorp
