// Reducing an instrument's zones to the card's key map, in which each key is played by at most one sample and
// a sample covers the keys up to its top key.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "import/sf2_zones.h"

namespace vorp {

// Walks the keys 0-127: each key goes to the zone covering it with the largest top key (the later zone on a
// tie). Answers the positions of the zones that play some key, in key order, each once.
std::vector<std::size_t> reduceSf2KeyMap(std::span<const Sf2Zone> zones);

}  // namespace vorp
