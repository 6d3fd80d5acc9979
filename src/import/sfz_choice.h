// Choosing the SFZ regions that become samples: one per pitch_keycenter value, the one with the highest
// lovel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/sfz_region.h"

namespace vorp {

// The leading integer of a lovel value (optional sign, decimal digits, or "0x" and hexadecimal digits). None
// when the value is absent or has no leading digit: that ranks above every number.
std::optional<double> sfzLovelRank(const std::optional<std::string>& lovel);

// One region per pitch_keycenter group: groups of key numbers in ascending order, then the NaN group, then
// the group without a key. In each group the highest lovel wins, and of equal ranks the later region.
std::vector<SfzRegion> chooseSfzRegions(const std::vector<SfzRegion>& regions);

}  // namespace vorp
