// Resolving SFZ sample paths as file URLs resolve, with "#", "?" and server names kept as parts of the path.
#include "import/sample_path.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/errors.h"

namespace vorp {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// A dot written as itself or as its escape counts as a dot, as in URLs.
bool isSingleDot(std::string_view segment) {
  return segment == "." || equalsIgnoringCase(segment, "%2e");
}
bool isDoubleDot(std::string_view segment) {
  return segment == ".." || equalsIgnoringCase(segment, ".%2e") || equalsIgnoringCase(segment, "%2e.") ||
         equalsIgnoringCase(segment, "%2e%2e");
}

// Removes dot segments; ".." never removes the drive and never climbs above the root. A dot segment at the
// end leaves an empty last segment behind, as URL paths do.
std::vector<std::string_view> resolveSegments(std::vector<std::string_view> output, std::string_view path,
                                              bool keepFirst) {
  std::size_t begin = 0;
  while (true) {
    auto slash = path.find('/', begin);
    bool last = slash == std::string_view::npos;
    auto segment = path.substr(begin, last ? std::string_view::npos : slash - begin);
    if (isDoubleDot(segment)) {
      if (output.size() > (keepFirst ? 1u : 0u)) output.pop_back();
      if (last) output.emplace_back();
    } else if (isSingleDot(segment)) {
      if (last) output.emplace_back();
    } else {
      output.push_back(segment);
    }
    if (last) return output;
    begin = slash + 1;
  }
}

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

[[noreturn]] void failEscape(std::string_view joinedPath) {
  throw VorpError("Invalid SFZ sample path (broken percent escape): " + std::string(joinedPath));
}

// Decodes every "%XX" escape; escapes of bytes above 0x7F must form one whole, well-formed UTF-8 sequence.
std::string percentDecode(std::string_view path, std::string_view joinedPath) {
  std::string out;
  std::size_t i = 0;
  auto escapedByte = [&]() -> int {
    if (i + 2 >= path.size() || path[i] != '%') failEscape(joinedPath);
    auto high = hexDigit(path[i + 1]);
    auto low = hexDigit(path[i + 2]);
    if (!high || !low) failEscape(joinedPath);
    i += 3;
    return *high * 16 + *low;
  };
  while (i < path.size()) {
    if (path[i] != '%') {
      out += path[i++];
      continue;
    }
    int lead = escapedByte();
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0) failEscape(joinedPath);
    out += static_cast<char>(lead);
    for (int k = 1; k < length; ++k) {
      int next = escapedByte();
      int low = 0x80, high = 0xBF;
      if (k == 1 && lead == 0xE0) low = 0xA0;
      if (k == 1 && lead == 0xED) high = 0x9F;
      if (k == 1 && lead == 0xF0) low = 0x90;
      if (k == 1 && lead == 0xF4) high = 0x8F;
      if (next < low || next > high) failEscape(joinedPath);
      out += static_cast<char>(next);
    }
  }
  return out;
}

}  // namespace

std::string resolveSamplePath(std::string_view joinedPath) {
  std::string text(joinedPath);
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string_view rest = text;
  bool drive = startsWithDrive(rest);

  std::vector<std::string_view> segments;
  // A network path keeps its server name, which no ".." removes: a file URL would drop it, and the file with
  // it.
  std::string_view server;
  if (drive) {
    segments.push_back(rest.substr(0, 2));
    rest.remove_prefix(2);
  } else if (rest.starts_with("//")) {
    auto slash = rest.find('/', 2);
    server = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (server == "//") server = {};
  } else if (!rest.starts_with('/')) {
    segments.push_back("__base__");
  }
  if (rest.starts_with('/')) rest.remove_prefix(1);
  segments = resolveSegments(std::move(segments), rest, drive);

  std::string resolved(server);
  for (auto segment : segments) {
    resolved += '/';
    resolved += segment;
  }
  std::string decoded = percentDecode(resolved, joinedPath);
  if (!drive) return decoded;
  decoded.erase(0, 1);
  std::replace(decoded.begin(), decoded.end(), '/', '\\');
  return decoded;
}

}  // namespace vorp
