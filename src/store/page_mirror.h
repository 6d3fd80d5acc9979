// What the page holds of the store's state, as the updates sent so far have left it: the JSON text of each
// plain member, each card's summary, and of the selected card each waveform's members with its samples' ids
// and low keys. An update is what differs from it; the samples' own values are never kept here, since only
// commands change them and they mark what they set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/snapshot_writers.h"

namespace vorp {

struct SentWaveform {
  WaveformMembers members;
  std::vector<std::uint64_t> sampleIds;
  std::vector<double> lowKeys;
};

struct PageMirror {
  std::map<std::string, std::string, std::less<>> members;
  std::vector<std::uint64_t> cardIds;
  std::vector<std::string> cardSummaries;
  std::optional<std::uint64_t> selectedCardId;
  std::vector<SentWaveform> waveforms;
};

// What commands set since the last update, by waveform id: the samples whose values they set (by id, with
// the index they had), and whether the samples may have changed their order or membership without changing
// their number.
struct WaveformMarks {
  std::map<std::uint64_t, std::size_t> setSamples;
  bool reordered = false;
};
using ChangeMarks = std::map<std::uint64_t, WaveformMarks>;

}  // namespace vorp
