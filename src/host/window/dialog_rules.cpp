// The dialog rules.
#include "host/window/dialog_rules.h"

#include <cctype>

namespace vorp {
namespace {

// Splits on both slash and backslash and drops empty pieces, so "/a//b\c/" gives a, b and c.
std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// The path is rebuilt with single slashes: "/home/u/notes.txt" with no such file but an existing
// /home/u gives folder /home/u and name notes.txt; "notes.txt" alone gives no folder.
DialogStart dialogStartOf(const std::optional<std::string>& defaultPath,
                          const std::function<PathKind(const std::string&)>& kindOf) {
  if (!defaultPath || defaultPath->empty()) return {};
  bool absolute = defaultPath->front() == '/' || defaultPath->front() == '\\';
  std::vector<std::string> parts = components(*defaultPath);
  auto joined = [&](std::size_t count) {
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
    return path;
  };
  std::string path = joined(parts.size());
  auto openable = [&](const std::string& folder) -> std::optional<std::string> {
    if (!folder.empty() && kindOf(folder) == PathKind::folder) return folder;
    return std::nullopt;
  };
  if (kindOf(path) == PathKind::folder) return {path, ""};
  // Only a path of separators alone has no parts; "///" becomes "/", used only if it is an
  // existing folder.
  if (parts.empty()) return {openable(path), ""};
  std::string parent = joined(parts.size() - 1);
  if (parent.empty()) return {std::nullopt, parts.back()};
  return {openable(parent), parts.back()};
}

// Letters become a lower-upper bracket pair and glob metacharacters a one-character bracket, other
// bytes stay: "a*" gives "*.[aA][*]".
std::string caseInsensitivePattern(std::string_view extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    unsigned char letter = static_cast<unsigned char>(c);
    if (std::isalpha(letter)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(letter));
      pattern += static_cast<char>(std::toupper(letter));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// An empty list counts as none; the fallback's single extension "*" is added by the chooser code
// as the bare pattern "*".
std::vector<FileFilter> offeredFilters(const std::optional<std::vector<FileFilter>>& filters) {
  if (filters && !filters->empty()) return *filters;
  return {FileFilter{"All Files", {"*"}}};
}

// Only the first filter's first extension counts, and a name with any dot, even a leading one, is
// kept: "/tmp/song" with wav first gives "/tmp/song.wav".
std::string withDefaultExtension(const std::string& path,
                                 const std::optional<std::vector<FileFilter>>& filters) {
  if (!filters || filters->empty() || filters->front().extensions.empty()) return path;
  const std::string& extension = filters->front().extensions.front();
  if (extension.empty() || extension == "*") return path;
  std::size_t slash = path.find_last_of('/');
  std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.find('.') != std::string_view::npos) return path;
  return path + "." + extension;
}

}  // namespace vorp
