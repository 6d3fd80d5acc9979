// The JSON of the objects that snapshots and updates carry: library entries, card summaries, waveforms with
// their samples, the waveforms waiting in the import dialog. Snapshots and updates write them alike.
#pragma once

#include <span>
#include <string>

#include "base/json_writer.h"
#include "cardfiles/library_entry.h"
#include "model/card.h"

namespace vorp {

// A waveform's own members but its samples, with its error state judged once.
struct WaveformMembers {
  std::uint64_t id = 0;
  std::string name;
  bool hasError = false;
  std::string errorMessage;

  static WaveformMembers of(const Waveform& waveform);
  bool operator==(const WaveformMembers&) const = default;
};

void writeLibraryEntry(JsonWriter& out, const LibraryEntry& entry);
void writeCardSummary(JsonWriter& out, const Card& card, bool hasErrors);
// `lowKey` is the lowest key of the sample's zone, which the sample before it decides.
void writeSample(JsonWriter& out, const Sample& sample, double lowKey);
// The members of `members` into the object that `out` has open.
void writeWaveformMembers(JsonWriter& out, const WaveformMembers& members);
void writeWaveform(JsonWriter& out, const Waveform& waveform, const WaveformMembers& members);
// The selected card with its waveforms in card order, `members` holding each one's members.
void writeSelectedCard(JsonWriter& out, const Card& card, std::span<const WaveformMembers> members);
void writeLoadedWaveform(JsonWriter& out, const Waveform& waveform);

// The lowest key of the zone of the sample at `index`: 0 for the first, else the top key before it + 1.
double lowKeyAt(const Waveform& waveform, std::size_t index);

// One compact JSON value written by `write`, as text.
template <typename Write>
std::string jsonText(Write&& write) {
  JsonWriter out;
  write(out);
  return out.take();
}

}  // namespace vorp
