#include "cardfiles/sample_packing.h"

#include "import/sample_data.h"

namespace vorp {

Task<void> packSampleData(HostServices& services, const Card& card, const CardImageLayout& layout,
                          Bytes& image) {
  Sf2Cache cache;
  auto slot = layout.slots.begin();
  for (const Waveform& waveform : card.waveforms) {
    for (const Sample& sample : waveform.samples) {
      // Re-read frames are used for this image only; the sample keeps what it holds. (No co_await inside a
      // conditional expression: g++ 12 destroys its temporaries twice.)
      Frames frames = sample.data;
      if (sample.source) frames = co_await loadSampleData(services, sample, cache);
      appendSampleFrames(image, *slot++, frames.get());
    }
  }
}

}  // namespace vorp
