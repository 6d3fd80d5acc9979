// The checks every file service makes on its path before the disk is touched.
#pragma once

#include <string_view>

#include "host/services/path_text.h"

namespace vorp {

// True when a component between the style's separators is exactly "..".
bool hasParentComponent(std::string_view path, PathStyle style);

// For the services taking `path` as an argument: throws HostFailure with the argument fault text.
void checkPathArgument(std::string_view command, std::string_view path, PathStyle style);

// For the write services: throws HostFailure with the refusal alone.
void checkWritePath(std::string_view path, PathStyle style);

}  // namespace vorp
