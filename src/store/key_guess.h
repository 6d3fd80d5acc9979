// The root key guessed from an audio file's path: the first note name found in a window of three characters,
// else of two, else C4.
#pragma once

#include <string_view>

namespace vorp {

// Every three-character window is tried before any two-character one; a window counts when it names a key
// other than 0. Characters are whole code points, so a letter outside ASCII is one character.
double guessKeyFromPath(std::string_view path);

}  // namespace vorp
