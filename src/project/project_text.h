// The text of a card's project file: ID, name and waveforms with their samples and sources, never frames.
#pragma once

#include <string>

#include "model/card.h"

namespace vorp {

// Members in the file's order, indented by two blanks, no line break after the last brace.
std::string projectText(const Card& card);

}  // namespace vorp
