// Component-wise path joining and last-component lookup for both path styles.
#include "host/services/path_text.h"

namespace vorp {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char separatorOf(PathStyle style) {
  return style == PathStyle::windows ? '\\' : '/';
}

std::size_t componentEnd(std::string_view path, std::size_t start, PathStyle style) {
  while (start < path.size() && !isPathSeparator(path[start], style)) ++start;
  return start;
}

// Length of a drive ("C:") or share ("\\server\share", which also covers "\\?\C:") prefix; 0 when none.
std::size_t prefixLength(std::string_view path, PathStyle style) {
  if (style != PathStyle::windows) return 0;
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') return 2;
  if (path.size() < 2 || !isPathSeparator(path[0], style) || !isPathSeparator(path[1], style)) return 0;
  std::size_t serverEnd = componentEnd(path, 2, style);
  if (serverEnd == 2 || serverEnd == path.size()) return 0;
  std::size_t shareEnd = componentEnd(path, serverEnd + 1, style);
  if (shareEnd == serverEnd + 1) return 0;
  return shareEnd;
}

// Drops the last component after `floor` (the prefix and root), if there is one.
void dropLastComponent(std::string& output, std::size_t floor, PathStyle style) {
  if (output.size() <= floor) return;
  std::size_t cut = output.size();
  while (cut > floor && !isPathSeparator(output[cut - 1], style)) --cut;
  if (cut > floor) --cut;  // the separator before the component goes with it
  output.resize(cut);
}

// Calls `visit` with each component from `position` on; runs of separators count as one.
template <typename Visit>
void forEachComponent(std::string_view path, std::size_t position, PathStyle style, Visit visit) {
  while (position < path.size()) {
    if (isPathSeparator(path[position], style)) {
      ++position;
      continue;
    }
    std::size_t end = componentEnd(path, position, style);
    visit(path.substr(position, end - position));
    position = end;
  }
}

// "\\?\C:\x" names the same file as "C:\x"; the plain form is the one users and the other services know.
void dropVerbatimDrive(std::string& output) {
  std::string_view text = output;
  if (text.size() >= 7 && text.substr(0, 4) == "\\\\?\\" && isAsciiLetter(text[4]) && text[5] == ':' &&
      text[6] == '\\') {
    output.erase(0, 4);
  }
}

}  // namespace

bool isPathSeparator(char c, PathStyle style) {
  return c == '/' || (c == '\\' && style == PathStyle::windows);
}

std::string joinPathText(const std::vector<std::string>& parts, PathStyle style) {
  const char separator = separatorOf(style);
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    joined += part;
    if (!isPathSeparator(part.back(), style)) joined += separator;
  }

  std::string_view path = joined;
  std::size_t position = prefixLength(path, style);
  std::string output(path.substr(0, position));
  if (position < path.size() && isPathSeparator(path[position], style)) output += separator;
  const std::size_t floor = output.size();

  forEachComponent(path, position, style, [&](std::string_view component) {
    if (component == ".") return;
    if (component == "..") {
      dropLastComponent(output, floor, style);
      return;
    }
    if (!output.empty() && !isPathSeparator(output.back(), style)) output += separator;
    output += component;
  });

  if (style == PathStyle::windows) dropVerbatimDrive(output);
  if (output.empty()) output.push_back('.');
  return output;
}

std::optional<std::string> baseNameText(std::string_view path, PathStyle style) {
  std::size_t position = prefixLength(path, style);
  std::optional<std::string_view> last;
  forEachComponent(path, position, style, [&](std::string_view component) {
    if (component != ".") last = component;
  });
  if (!last || *last == "..") return std::nullopt;
  return std::string(*last);
}

}  // namespace vorp
