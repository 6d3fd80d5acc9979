// The application's reverse-domain identifier: the name of its own local-data folder. Defined here only.
#pragma once

#include <string_view>

namespace vorp {

inline constexpr std::string_view kAppIdentifier = "com.trumelaudio.vorp-card-editor";

}  // namespace vorp
