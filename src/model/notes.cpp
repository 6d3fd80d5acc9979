// Note names, file stems and parent folders.
#include "model/notes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "base/json_writer.h"

namespace vorp {
namespace {

constexpr std::array<const char*, 12> pitchClassNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};

// Tried in this order: sharps, then flats, then plain letters.
constexpr std::array<std::pair<std::string_view, int>, 17> notePrefixes = {{
    {"c#", 1},
    {"d#", 3},
    {"f#", 6},
    {"g#", 8},
    {"a#", 10},
    {"db", 1},
    {"eb", 3},
    {"gb", 6},
    {"ab", 8},
    {"bb", 10},
    {"c", 0},
    {"d", 2},
    {"e", 4},
    {"f", 5},
    {"g", 7},
    {"a", 9},
    {"b", 11},
}};

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::optional<std::string> keyToNoteName(double key) {
  // Key 60 gives semitone 0 and octave floor(5) - 1 = 4, so "C4"; key -1 gives -1 and no name.
  double semitone = std::fmod(key, 12.0);  // truncating: has the sign of the key
  // NaN and fractional keys such as 61.5 fail here and give no name.
  if (!(semitone >= 0 && semitone <= 11) || semitone != std::floor(semitone)) return std::nullopt;
  double octave = std::floor(key / 12.0) - 1;
  return std::string(pitchClassNames[static_cast<std::size_t>(semitone)]) + formatJsonNumber(octave);
}

std::optional<double> noteNameToKey(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Two-letter prefixes come first so "c#4" is not taken as plain "c".
  for (const auto& [prefix, semitone] : notePrefixes) {
    if (!lower.starts_with(prefix)) continue;
    char last = lower.back();
    // Only the last character is read as the octave: "c#4" gives 1 + 12 * 5 = 61, "c4" gives 60. A
    // name ending in a non-digit, such as "c" alone, gives NaN.
    if (last < '0' || last > '9') return std::numeric_limits<double>::quiet_NaN();
    return semitone + 12.0 * ((last - '0') + 1);
  }
  return std::nullopt;
}

std::optional<std::string> fileStem(std::string_view path) {
  auto separator = std::find_if(path.rbegin(), path.rend(), isSeparator);
  // rend - separator is the index just past the separator, so "dir/a.wav" gives "a.wav"; with no
  // separator it is 0 and the whole path is kept.
  std::string_view fileName = path.substr(path.rend() - separator);
  // A path ending in a separator names no file, so there is no stem.
  if (fileName.empty()) return std::nullopt;
  // Only the last dot is cut, so "a.b.wav" gives "a.b".
  auto lastDot = fileName.rfind('.');
  if (lastDot == std::string_view::npos) return std::string();
  return std::string(fileName.substr(0, lastDot));
}

std::string parentDir(std::string_view path) {
  auto separator = std::find_if(path.rbegin(), path.rend(), isSeparator);
  if (separator == path.rend()) return std::string();
  // The separator itself is dropped: "dir/a.wav" gives "dir", and "/a" gives the same empty text
  // as a bare name.
  return std::string(path.substr(0, path.rend() - separator - 1));
}

std::vector<FileFilter> projectFileFilters() {
  return {FileFilter{"Vorped Audio Card Projects", {"vorpaudioproj"}}};
}

}  // namespace vorp
