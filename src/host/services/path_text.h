// Joining paths and taking their last component: pure text work that never consults the disk.
//
// Runs of separators count as one. The style picks the rules: `windows` reads both "/" and "\" as separators,
// writes "\" and keeps a drive ("C:") or share ("\\server\share") prefix as written, then drops the "\\?\" of
// a verbatim drive path; `posix` separates at "/" only ("\" is a character of names there, as the system has
// it), writes "/" and knows no prefixes, a leading separator being the root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorp {

enum class PathStyle { posix, windows };

bool isPathSeparator(char c, PathStyle style);

// The parts joined, with "." dropped, ".." taking back the last component (never the root or prefix),
// trailing separators gone, and "." for an empty result.
std::string joinPathText(const std::vector<std::string>& parts, PathStyle style);

// The last component (trailing separators and "." components ignored); none when it is ".." or when the path
// is only a root, a prefix, or empty.
std::optional<std::string> baseNameText(std::string_view path, PathStyle style);

}  // namespace vorp
