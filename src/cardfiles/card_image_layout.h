// The byte layout of a card image, worked out from the card alone: the header with every waveform and sample
// record, and where each sample's frames lie in the data block that follows it. Little-endian throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/card.h"
#include "model/frames.h"
#include "platform/host_services.h"

namespace vorp {

// Block frame indexes written into a sample record (each truncated to 32 bits as it is written).
struct SamplePositions {
  double start = 0;
  double end = 0;
  double loopStart = 0;
  double loopEnd = 0;
  bool operator==(const SamplePositions&) const = default;
};

inline constexpr std::size_t samplePadFrames = 4;
inline constexpr std::size_t silencedLeadFrames = 4;

// One sample's part of the data block: `frameCount` stored frames, then four frames of pad.
struct SampleSlot {
  std::size_t frameCount = 0;
  SamplePositions positions;

  std::size_t byteCount() const { return 2 * (frameCount + samplePadFrames); }
};

struct CardImageLayout {
  Bytes header;                   // everything before the data block
  std::vector<SampleSlot> slots;  // one per sample, in card order
};

// Fails, before anything is written, when a name, a count or the data block does not fit its field.
CardImageLayout layoutCardImage(const Card& card);

}  // namespace vorp
