// The SoundFont reader: chunk walk, records, zones, key map, then the waveforms with their frames and
// sources.
#include <algorithm>
#include <iostream>

#include "base/errors.h"
#include "import/multisample_file.h"
#include "import/sf2_chunks.h"
#include "import/sf2_key_map.h"
#include "import/sf2_records.h"
#include "import/sf2_zones.h"
#include "model/shared_frames.h"

namespace vorp {
namespace {

void requireInstrumentChunks(const Sf2Chunks& chunks) {
  if (!chunks.ibag) throw VorpError("Invalid SF2 file (missing instrument bag chunk)");
  if (!chunks.igen) throw VorpError("Invalid SF2 file (missing instrument generator chunk)");
  if (!chunks.shdr) throw VorpError("Invalid SF2 file (missing sample header chunk)");
  if (!chunks.smpl) throw VorpError("Invalid SF2 file (missing sample chunk)");
}

// The frames the zones play, copied out of the sample data once per distinct range. Headers over one range
// share its copy; all distinct ranges together may hold at most 4 times the sample data (or 1 Mi frames for a
// smaller bank), so a small bank cannot name its data a thousand times over through headers of different
// ranges. The check follows each copy, so a failing read holds at most one range more than the bound.
class ZoneFrames {
 public:
  explicit ZoneFrames(const Sf2Records& records)
      : records_(records), maxFrames_(std::max(maxDataCopies * records.sampleCount(), minFrameBound)) {}

  // From the header's start up to its end, fewer when the data ends earlier.
  Frames of(const Sf2SampleHeader& header) {
    std::size_t count = records_.sampleCount();
    std::size_t start = std::min<std::size_t>(header.start, count);
    std::size_t end = std::min<std::size_t>(std::max(header.end, header.start), count);
    Frames frames = shared_.of(records_.sampleData.subspan(start * 2, (end - start) * 2));
    if (shared_.copiedFrames() > maxFrames_)
      throw VorpError("Invalid SF2 file (its sample headers name more than " + std::to_string(maxDataCopies) +
                      " times its sample data)");
    return frames;
  }

 private:
  static constexpr std::size_t maxDataCopies = 4;
  static constexpr std::size_t minFrameBound = std::size_t{1} << 20;

  const Sf2Records& records_;
  SharedFrames shared_;
  std::size_t maxFrames_;
};

}  // namespace

std::vector<Waveform> readSf2(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto chunks = walkSf2Chunks(bytes);
  auto records = readSf2Records(bytes, chunks);
  if (!chunks.inst) throw VorpError("Invalid SF2 file (missing inst chunk)");
  ZoneFrames frames(records);

  std::vector<Waveform> waveforms;
  // The last instrument record only closes the list.
  for (std::size_t instrument = 0; instrument + 1 < records.instruments.size(); ++instrument) {
    requireInstrumentChunks(chunks);
    auto zones = readSf2Zones(records, instrument);
    auto played = reduceSf2KeyMap(zones);
    if (played.empty()) {
      std::cerr << "Waveform has no samples\n";
      throw VorpError("Waveform has no samples");
    }
    Waveform waveform;
    waveform.name = records.instruments[instrument].name;
    for (std::size_t position : played) {
      auto& zone = zones[position];
      zone.sample.data = frames.of(records.headers[zone.header]);
      zone.sample.source =
          SampleSource::sf2(static_cast<int>(instrument), path, static_cast<int>(waveform.samples.size()));
      waveform.samples.push_back(std::move(zone.sample));
    }
    waveforms.push_back(std::move(waveform));
  }
  return waveforms;
}

}  // namespace vorp
