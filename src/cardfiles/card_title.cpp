/*
 * Maps a card dump's name to a display title. The name is trimmed of blanks and looked up in a
 * fixed table of known cards. When the resulting title is itself blank, the dump is named after
 * its file instead. Trimming returns a view into the caller's text and never copies.
 */
#include "cardfiles/card_title.h"

#include <array>
#include <utility>

namespace vorp {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 18> cardTitles = {{
    {"W7701", "W7701-Sax 1"},
    {"W7702", "W7702-Drums 1"},
    {"W7704", "W7704-Brass Section"},
    {"W7705", "W7705-String Section"},
    {"W7731", "W7731-Syn Wave 1"},
    {"W7732", "W7732-Syn Wave 2"},
    {"W7751", "W7751-Rock & Pop"},
    {"W7752", "W7752-House & Latin"},
    {"W8501", "W8501-Jazz & Funk"},
    {"W8503", "W8503-Ethnic Sounds"},
    {"RY30_1", "RSC3001-Percussion"},
    {"RSC3053", "RSC3002-FX Drums"},
    {"RSC3003", "RSC3003-House & Rap"},
    {"RSC3004", "RSC3004-Dance & Soul"},
    // The author of each of these four cards is not known, so the title is the name alone.
    {"RSC3071", "RSC3071"},
    {"RSC3072", "RSC3072"},
    {"RSC3073", "RSC3073"},
    {"RSC3074", "RSC3074"},
}};

constexpr std::string_view noBreakSpace = "\xC2\xA0";

bool isAsciiSpace(char c) {
  // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return; NUL
  // is not included.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string_view trimCardName(std::string_view name) {
  while (!name.empty()) {
    if (isAsciiSpace(name.front())) {
      name.remove_prefix(1);
    } else if (name.starts_with(noBreakSpace)) {
      name.remove_prefix(noBreakSpace.size());
    } else {
      break;
    }
  }
  while (!name.empty()) {
    if (isAsciiSpace(name.back())) {
      name.remove_suffix(1);
    } else if (name.ends_with(noBreakSpace)) {
      name.remove_suffix(noBreakSpace.size());
    } else {
      break;
    }
  }
  return name;
}

std::string lookupCardTitle(std::string_view name) {
  std::string_view key = trimCardName(name);
  for (const auto& [cardName, title] : cardTitles)
    if (cardName == key) return std::string(title);
  return std::string(name);
}

std::string cardNameFromPath(std::string_view path) {
  auto separator = path.find_last_of("/\\");
  std::string_view component = separator == std::string_view::npos ? path : path.substr(separator + 1);
  // Example: "cards\W7701.v1.bin" gives "W7701"; a path without a separator is its own last
  // component.
  return std::string(component.substr(0, component.find('.')));
}

std::string cardDumpTitle(std::string_view name, std::string_view path) {
  std::string title = lookupCardTitle(name);
  // Example: a name of ten blanks finds no title and comes back unchanged with its padding. It
  // trims to empty, so the name from the path is used.
  if (trimCardName(title).empty()) return cardNameFromPath(path);
  return title;
}

}  // namespace vorp
