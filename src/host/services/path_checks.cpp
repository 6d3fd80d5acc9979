// A ".." component could lead a path out of the folder it names; a NUL would cut the path short at the
// system.
#include "host/services/path_checks.h"

#include <string>

#include "base/errors.h"
#include "host/services/argument_faults.h"

namespace vorp {
namespace {

constexpr std::string_view kNoNulExpected = "a path without a NUL character";

bool hasNul(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

}  // namespace

bool hasParentComponent(std::string_view path, PathStyle style) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isPathSeparator(path[end], style)) ++end;
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

void checkPathArgument(std::string_view command, std::string_view path, PathStyle style) {
  if (hasParentComponent(path, style)) {
    throw HostFailure(invalidStringValueText(command, "path", path, kUnsafePathRefusal));
  }
  if (hasNul(path)) throw HostFailure(invalidStringValueText(command, "path", path, kNoNulExpected));
}

void checkWritePath(std::string_view path, PathStyle style) {
  if (hasParentComponent(path, style)) throw HostFailure(std::string(kUnsafePathRefusal));
  if (hasNul(path)) throw HostFailure(std::string(kNulPathRefusal));
}

}  // namespace vorp
