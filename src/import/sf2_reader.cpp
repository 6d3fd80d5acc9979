// The SoundFont reader: chunk walk, records, zones, key map, then the waveforms with their frames and
// sources.
#include <bit>
#include <cstring>
#include <iostream>

#include "base/errors.h"
#include "import/multisample_file.h"
#include "import/sf2_chunks.h"
#include "import/sf2_key_map.h"
#include "import/sf2_records.h"
#include "import/sf2_zones.h"

namespace vorp {
namespace {

void requireInstrumentChunks(const Sf2Chunks& chunks) {
  if (!chunks.ibag) throw VorpError("Invalid SF2 file (missing instrument bag chunk)");
  if (!chunks.igen) throw VorpError("Invalid SF2 file (missing instrument generator chunk)");
  if (!chunks.shdr) throw VorpError("Invalid SF2 file (missing sample header chunk)");
  if (!chunks.smpl) throw VorpError("Invalid SF2 file (missing sample chunk)");
}

// The frames of each sample header, copied from the sample data once however many zones play them.
class HeaderFrames {
 public:
  explicit HeaderFrames(const Sf2Records& records) : records_(records), frames_(records.headers.size()) {}

  const Frames& of(std::size_t header) {
    auto& frames = frames_[header];
    if (!frames) frames = copy(records_.headers[header]);
    return frames;
  }

 private:
  // From the header's start up to its end, fewer when the data ends earlier.
  Frames copy(const Sf2SampleHeader& header) const {
    std::size_t count = records_.sampleCount();
    std::size_t start = std::min<std::size_t>(header.start, count);
    std::size_t end = std::min<std::size_t>(std::max(header.end, header.start), count);
    auto bytes = records_.sampleData.subspan(start * 2, (end - start) * 2);
    FrameList list(end - start);
    if constexpr (std::endian::native == std::endian::little) {
      if (!list.empty()) std::memcpy(list.data(), bytes.data(), bytes.size());
    } else {
      for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return makeFrames(std::move(list));
  }

  const Sf2Records& records_;
  std::vector<Frames> frames_;
};

}  // namespace

std::vector<Waveform> readSf2(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto chunks = walkSf2Chunks(bytes);
  auto records = readSf2Records(bytes, chunks);
  if (!chunks.inst) throw VorpError("Invalid SF2 file (missing inst chunk)");
  HeaderFrames frames(records);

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
      zone.sample.data = frames.of(zone.header);
      zone.sample.source =
          SampleSource::sf2(static_cast<int>(instrument), path, static_cast<int>(waveform.samples.size()));
      waveform.samples.push_back(std::move(zone.sample));
    }
    waveforms.push_back(std::move(waveform));
  }
  return waveforms;
}

}  // namespace vorp
