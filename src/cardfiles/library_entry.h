// One card file of the library folder, as its header describes it, and the reader of a card image's header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/task.h"
#include "platform/host_services.h"

namespace vorp {

struct LibraryEntry {
  std::string filename{};
  double cardID = 0;
  std::string cardName{};
  double numWaveforms = 0;

  // The instrument's own ROMs (IDs 40 and 42) cannot be deleted.
  bool canDelete() const;
  // False for the preset ROMs (IDs 40, 551, 552, 771 to 776), true for every card.
  bool isCard() const;

  bool operator==(const LibraryEntry&) const = default;
};

inline constexpr std::string_view cardImageMagic = "VORPSROM";

// The card ID, name and waveform count from the start of a card image; the filename stays empty. Fails with
// "Invalid VorpAudio file" for a wrong magic, and with a clear error when the bytes end inside a field.
LibraryEntry parseCardImageHeader(std::span<const std::uint8_t> bytes);

// The header of a card image (.vorpaudio) at the path.
Task<LibraryEntry> readCardImageHeader(HostServices& services, std::string path);

}  // namespace vorp
