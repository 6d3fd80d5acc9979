// Loading SFZ text with its "#include" lines followed, and removing its comments.
#include "import/sfz_text.h"

#include <vector>

#include "base/errors.h"
#include "model/notes.h"

namespace vorp {
namespace {

constexpr std::size_t maxIncludeDepth = 32;

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The same file written two ways ("a/./b.sfz", "a//b.sfz", "a\b.sfz") gives the same key.
std::string chainKey(std::string_view path) {
  std::string key;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    auto end = path.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = path.size();
    auto segment = path.substr(begin, end - begin);
    bool first = begin == 0;
    if (first || (!segment.empty() && segment != ".")) {
      if (!first) key += '/';
      key += segment;
    }
    begin = end + 1;
  }
  return key;
}

Task<std::string> loadSfzTextInChain(HostServices& services, std::string path,
                                     std::vector<std::string>& chain) {
  auto key = chainKey(path);
  for (const auto& open : chain)
    if (open == key) throw VorpError("Invalid SFZ file (include cycle: " + path + " is already being read)");
  if (chain.size() >= maxIncludeDepth)
    throw VorpError("Invalid SFZ file (includes nested more than " + std::to_string(maxIncludeDepth) +
                    " deep at " + path + ")");
  chain.push_back(key);

  co_await services.logInfo("reading " + path);
  std::string text = co_await services.readFileText(path);
  std::string out;
  out.reserve(text.size());
  std::size_t begin = 0;
  while (begin <= text.size()) {
    auto end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + begin, end - begin);
    if (line.starts_with("#include")) {
      auto name = sfzIncludeName(line);
      if (!name) throw VorpError("Invalid SFZ file (include line without a file name in " + path + ")");
      co_await services.logInfo("includePath: " + *name);
      out += co_await loadSfzTextInChain(services, parentDir(path) + "/" + *name, chain);
    } else {
      out += line;
      out += '\n';
    }
    begin = end + 1;
  }
  chain.pop_back();
  co_return out;
}

}  // namespace

Task<std::string> loadSfzText(HostServices& services, std::string path) {
  std::vector<std::string> chain;
  co_return co_await loadSfzTextInChain(services, std::move(path), chain);
}

std::optional<std::string> sfzIncludeName(std::string_view line) {
  auto blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  auto piece = line.substr(blank + 1);
  piece = piece.substr(0, piece.find(' '));
  while (!piece.empty() && isAsciiSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isAsciiSpace(piece.back())) piece.remove_suffix(1);
  // Drop one whole character at each end, so a name without quotes keeps valid UTF-8.
  if (piece.empty()) return std::string();
  piece.remove_prefix(1);
  while (!piece.empty() && isUtf8Continuation(piece.front())) piece.remove_prefix(1);
  if (piece.empty()) return std::string();
  while (!piece.empty() && isUtf8Continuation(piece.back())) piece.remove_suffix(1);
  if (!piece.empty()) piece.remove_suffix(1);
  return std::string(piece);
}

std::string removeSfzComments(std::string_view text) {
  std::string withoutBlocks;
  withoutBlocks.reserve(text.size());
  std::size_t begin = 0;
  while (true) {
    auto open = text.find("/*", begin);
    auto close = open == std::string_view::npos ? open : text.find("*/", open + 2);
    if (close == std::string_view::npos) {
      withoutBlocks += text.substr(begin);
      break;
    }
    withoutBlocks += text.substr(begin, open - begin);
    begin = close + 2;
  }

  std::string out;
  out.reserve(withoutBlocks.size());
  begin = 0;
  while (true) {
    auto open = withoutBlocks.find("//", begin);
    if (open == std::string::npos) {
      out.append(withoutBlocks, begin);
      return out;
    }
    out.append(withoutBlocks, begin, open - begin);
    auto lineEnd = withoutBlocks.find_first_of("\r\n", open);
    if (lineEnd == std::string::npos) return out;
    begin = lineEnd;
  }
}

}  // namespace vorp
