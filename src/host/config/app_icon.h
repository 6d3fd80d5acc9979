// The application's icon, drawn in code at any size: a dark grey card with a light label and a purple
// waveform, transparent around the card.
#pragma once

#include <cstdint>
#include <vector>

namespace vorp {

// size x size pixels, 8-bit red, green, blue and alpha each, rows top to bottom.
std::vector<std::uint8_t> paintAppIcon(int size);

}  // namespace vorp
