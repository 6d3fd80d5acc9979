// Display titles of the known waveform cards, looked up by the ten-character card name of a card dump, and
// the name a dump takes from its file when its own name is blank.
#pragma once

#include <string>
#include <string_view>

namespace vorp {

// The name without leading and trailing white space (U+0009 to U+000D, U+0020, U+00A0; not U+0000).
std::string_view trimCardName(std::string_view name);

// The title of a known card (its trimmed name is the key), or the name unchanged, padding included.
std::string lookupCardTitle(std::string_view name);

// The path's last component (after its last "/" or "\"), up to its first ".".
std::string cardNameFromPath(std::string_view path);

// The title of a dump's card name, or the name from the path when that title is blank.
std::string cardDumpTitle(std::string_view name, std::string_view path);

}  // namespace vorp
