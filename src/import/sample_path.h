// Where an SFZ region's sample file lies: its joined path resolved the way a file URL resolves, so "." and
// ".." segments go and percent escapes are decoded. A path that begins with a drive comes back with "\"
// separators; a network path ("//server/...") keeps its server name.
#pragma once

#include <string>
#include <string_view>

namespace vorp {

// `joinedPath` is the SFZ file's folder, "/" and the sample value. "#" and "?" are file-name characters here.
// Fails on a "%" that starts no valid escape and on escapes that do not form UTF-8.
std::string resolveSamplePath(std::string_view joinedPath);

}  // namespace vorp
