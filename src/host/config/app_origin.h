// The page's origin: a custom URI scheme of the web view on a fixed host. Named here only.
#pragma once

#include <string_view>

namespace vorp {

inline constexpr std::string_view kAppScheme = "vorp";
inline constexpr std::string_view appOrigin = "vorp://localhost";
// Where the bridge posts each command; a path no page file can have.
inline constexpr std::string_view kCommandEndpointPath = "/.vorp/invoke";

}  // namespace vorp
