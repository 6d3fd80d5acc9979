// The outline of a sample's frames for a canvas W columns wide: the least and greatest frame of each column.
#pragma once

#include <cstdint>
#include <string>

#include "model/frames.h"

namespace vorp {

// {"sampleId": id, "frameCount": L, "columns": [lo0, hi0, ...]}. Column n covers the frames from floor(n L /
// W) up to floor((n + 1) L / W), and at least the first of them; no columns when there are no frames.
std::string sampleColumnsJson(std::uint64_t sampleId, const Frames& frames, std::size_t width);

}  // namespace vorp
