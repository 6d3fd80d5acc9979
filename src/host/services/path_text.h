// Joining paths and taking their last component: pure text work that never consults the disk.
//
// Both "/" and "\" separate components on input, and runs of them count as one. The style picks the output:
// `windows` writes "\" and keeps a drive ("C:") or share ("\\server\share") prefix as written, then drops the
// "\\?\" of a verbatim drive path; `posix` writes "/" and knows no prefixes, a leading separator being the
// root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorp {

enum class PathStyle { posix, windows };

// The parts joined, with "." dropped, ".." taking back the last component (never the root or prefix),
// trailing separators gone, and "." for an empty result.
std::string joinPathText(const std::vector<std::string>& parts, PathStyle style);

// The last component (trailing separators and "." components ignored); none when it is ".." or when the path
// is only a root, a prefix, or empty.
std::optional<std::string> baseNameText(std::string_view path, PathStyle style);

}  // namespace vorp
