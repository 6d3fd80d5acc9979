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

// One sample's part of the data block: `frameCount` stored frames, then four frames of pad.
struct SampleSlot {
  std::size_t frameCount = 0;
  SamplePositions positions;
};

inline constexpr std::size_t samplePadFrames = 4;
inline constexpr std::size_t silencedLeadFrames = 4;

struct CardImageLayout {
  Bytes header;                   // everything before the data block
  std::vector<SampleSlot> slots;  // one per sample, in card order
  std::size_t blockFrames = 0;    // frames in the data block

  std::size_t fileSize() const { return header.size() + 2 * blockFrames; }
};

// Fails, before anything is written, when a name, a count or the data block does not fit its field.
CardImageLayout layoutCardImage(const Card& card);

// Appends one sample's part of the data block, each byte written once: its stored frames, frame i of `frames`
// for i from 4 below the slot's count where the sample has such a frame and 0 elsewhere (the first four are
// always 0), then the pad.
void appendSampleFrames(Bytes& image, const SampleSlot& slot, const FrameList* frames);

}  // namespace vorp
