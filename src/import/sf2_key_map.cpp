// Reducing a SoundFont instrument's zones to one sample per key, each covering the keys up to its top key.
#include "import/sf2_key_map.h"

#include <optional>

namespace vorp {

std::vector<std::size_t> reduceSf2KeyMap(std::span<const Sf2Zone> zones) {
  std::vector<std::size_t> played;
  std::optional<std::size_t> current;
  auto finishCurrent = [&] {
    if (current) played.push_back(*current);
    current.reset();
  };
  for (int key = 0; key <= 127; ++key) {
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const auto& zone = zones[i];
      if (zone.lowKey > key || key > zone.sample.highKey) continue;
      if (!chosen || zone.sample.highKey >= zones[*chosen].sample.highKey) chosen = i;
    }
    if (chosen != current) {
      finishCurrent();
      current = chosen;
    }
  }
  finishCurrent();
  return played;
}

}  // namespace vorp
