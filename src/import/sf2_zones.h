// The zones of one SoundFont instrument as card samples: each zone's own generators applied in file order.
#pragma once

#include <cstddef>
#include <vector>

#include "import/sf2_records.h"
#include "model/sample.h"

namespace vorp {

// A zone that makes a sample. Its frames and source are attached once the key map has chosen it.
struct Sf2Zone {
  Sample sample;
  std::size_t header = 0;  // the sample header it plays
  double lowKey = 0;       // low end of its key range, for the key map only
};

// The zones of instrument `instrument` that name a sample header whose original pitch is a key (0-127), in
// zone order. Fails on zone or generator ranges that run past their lists or end before they begin, and on a
// sample ID that names no header.
std::vector<Sf2Zone> readSf2Zones(const Sf2Records& records, std::size_t instrument);

}  // namespace vorp
