/*
 * Guesses a root key by sliding windows of whole characters over the path and taking the first
 * note name that noteNameToKey maps to a key other than 0 or NaN, else 60.
 */
#include "store/key_guess.h"

#include <cmath>
#include <vector>

#include "model/notes.h"

namespace vorp {

namespace {

// Byte offsets of every code point of UTF-8 text, and the text's end.
std::vector<std::size_t> characterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  // The end offset lets the last window be measured as starts[first + width] - starts[first].
  starts.push_back(text.size());
  return starts;
}

}  // namespace

double guessKeyFromPath(std::string_view path) {
  auto starts = characterStarts(path);
  std::size_t characters = starts.size() - 1;
  for (std::size_t width : {3, 2}) {
    for (std::size_t first = 0; first + width <= characters; ++first) {
      auto window = path.substr(starts[first], starts[first + width] - starts[first]);
      auto key = noteNameToKey(window);
      if (key && !std::isnan(*key) && *key != 0) return *key;
    }
  }
  return 60;
}

}  // namespace vorp
