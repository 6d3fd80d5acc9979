// Loading SFZ text with its "#include" lines followed, and removing its comments.
#include "import/sfz_text.h"

#include <vector>

#include "base/errors.h"
#include "model/notes.h"

namespace vorp {
namespace {

constexpr std::size_t maxIncludeDepth = 32;
constexpr std::size_t maxIncludes = 10'000;
constexpr std::size_t maxIncludedBytes = std::size_t{64} << 20;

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

// The expansion of one SFZ file: the files open in the chain of includes, what the includes have cost so
// far, and the text built, which every file appends to in place.
struct Expansion {
  std::vector<std::string> chain;
  std::size_t includes = 0;
  std::size_t includedBytes = 0;
  std::string text;
};

// A file included twice is read twice, so includes that include each other twice at every level would grow
// the text exponentially; the whole expansion is bounded by a number of includes and of included bytes.
void chargeInclude(Expansion& expansion, const std::string& path) {
  if (++expansion.includes > maxIncludes)
    throw VorpError("Invalid SFZ file (more than " + std::to_string(maxIncludes) + " includes, at " + path +
                    ")");
}

void chargeIncludedText(Expansion& expansion, const std::string& path, std::size_t size) {
  expansion.includedBytes += size;
  if (expansion.includedBytes > maxIncludedBytes)
    throw VorpError("Invalid SFZ file (included files hold more than " +
                    std::to_string(maxIncludedBytes >> 20) + " MiB of text, at " + path + ")");
}

Task<void> expandSfzFile(HostServices& services, std::string path, Expansion& expansion) {
  auto key = chainKey(path);
  for (const auto& open : expansion.chain)
    if (open == key) throw VorpError("Invalid SFZ file (include cycle: " + path + " is already being read)");
  if (expansion.chain.size() >= maxIncludeDepth)
    throw VorpError("Invalid SFZ file (includes nested more than " + std::to_string(maxIncludeDepth) +
                    " deep at " + path + ")");
  bool included = !expansion.chain.empty();
  expansion.chain.push_back(key);

  co_await services.logInfo("reading " + path);
  std::string text = co_await services.readFileText(path);
  if (included) chargeIncludedText(expansion, path, text.size());
  if (!included) expansion.text.reserve(text.size());
  std::size_t begin = 0;
  while (begin <= text.size()) {
    auto end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + begin, end - begin);
    if (line.starts_with("#include")) {
      auto name = sfzIncludeName(line);
      if (!name) throw VorpError("Invalid SFZ file (include line without a file name in " + path + ")");
      std::string includePath = parentDir(path) + "/" + *name;
      chargeInclude(expansion, includePath);
      co_await services.logInfo("includePath: " + *name);
      co_await expandSfzFile(services, std::move(includePath), expansion);
    } else {
      expansion.text += line;
      expansion.text += '\n';
    }
    begin = end + 1;
  }
  expansion.chain.pop_back();
}

}  // namespace

Task<std::string> loadSfzText(HostServices& services, std::string path) {
  Expansion expansion;
  co_await expandSfzFile(services, std::move(path), expansion);
  co_return std::move(expansion.text);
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
