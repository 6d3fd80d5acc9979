// Splitting SFZ text into tokens, keeping the blanks inside sample file names.
#include "import/sfz_tokens.h"

namespace vorp {
namespace {

bool isLineEnd(char c) {
  return c == '\n' || c == '\r';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool isSpace(char c) {
  return isBlank(c) || isLineEnd(c);
}
bool isOpcodeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t wordEnd(std::string_view text, std::size_t begin) {
  while (begin < text.size() && !isSpace(text[begin])) ++begin;
  return begin;
}

// A word that starts an opcode ("name=...") or a header ("<...").
bool startsOpcodeOrHeader(std::string_view word) {
  if (word.starts_with('<')) return true;
  std::size_t i = 0;
  while (i < word.size() && isOpcodeChar(word[i])) ++i;
  return i > 0 && i < word.size() && word[i] == '=';
}

// Where the value of a sample opcode starting at `begin` ends: the last word before the line's end or before
// the next opcode or header.
std::size_t sampleTokenEnd(std::string_view text, std::size_t begin) {
  std::size_t end = wordEnd(text, begin);
  while (true) {
    std::size_t next = end;
    while (next < text.size() && isBlank(text[next])) ++next;
    if (next == end || next == text.size() || isLineEnd(text[next])) return end;
    std::size_t nextEnd = wordEnd(text, next);
    if (startsOpcodeOrHeader(text.substr(next, nextEnd - next))) return end;
    end = nextEnd;
  }
}

}  // namespace

std::vector<std::string> tokenizeSfz(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i == text.size()) return tokens;
    std::size_t end = text.substr(i).starts_with("sample=") ? sampleTokenEnd(text, i) : wordEnd(text, i);
    tokens.emplace_back(text.substr(i, end - i));
    i = end;
  }
}

}  // namespace vorp
