#include "cardfiles/sample_packing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "import/frame_sink.h"
#include "import/sample_data.h"

namespace vorp {
namespace {

// Parts are written once they hold this much: few enough writes, and a part that stays in the caches.
constexpr std::size_t kPartBytes = 1 << 20;

// One sample's part of the image, which the decoder fills in place: the stored frames, never more.
class SlotFrames final : public FrameSink {
 public:
  SlotFrames(std::uint8_t* slot, std::size_t frameCount) : slot_(slot), frameCount_(frameCount) {}
  std::size_t limit() const override { return frameCount_; }
  std::uint8_t* room(std::size_t) override { return slot_; }

 private:
  std::uint8_t* slot_;
  std::size_t frameCount_;
};

// The slot holds the first `filled` stored frames in the machine's order and zeros after them: the first four
// become 0 too, and the rest low byte first.
void finishSlot(std::uint8_t* slot, std::size_t filled) {
  std::memset(slot, 0, 2 * std::min(filled, silencedLeadFrames));
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = silencedLeadFrames; i < filled; ++i) std::swap(slot[2 * i], slot[2 * i + 1]);
  }
}

// The samples in card order, each with its slot, handed out part by part.
class SampleCursor {
 public:
  SampleCursor(const Card& card, const CardImageLayout& layout) : slots_(layout.slots) {
    for (const Waveform& waveform : card.waveforms) {
      for (const Sample& sample : waveform.samples) samples_.push_back(&sample);
    }
  }
  bool done() const { return next_ == samples_.size(); }
  const Sample& sample() const { return *samples_[next_]; }
  const SampleSlot& slot() const { return slots_[next_]; }
  void advance() { ++next_; }

 private:
  std::vector<const Sample*> samples_;
  const std::vector<SampleSlot>& slots_;
  std::size_t next_ = 0;
};

struct Sources {
  HostServices& services;
  Sf2Cache cache;
  Bytes fileBytes;  // each audio source is read into the same room
};

// Appends the next samples' parts of the data block to `part` until it holds kPartBytes or none are left.
Task<Bytes> fillPart(Sources& sources, SampleCursor& cursor, Bytes part) {
  for (; !cursor.done() && part.size() < kPartBytes; cursor.advance()) {
    const Sample& sample = cursor.sample();
    const SampleSlot& slot = cursor.slot();
    // Zeros first: frames the sample lacks and the pad stay so.
    const std::size_t begin = part.size();
    part.resize(begin + slot.byteCount());
    SlotFrames frames(part.data() + begin, slot.frameCount);
    // Re-read frames are decoded straight into the image; the sample keeps what it holds.
    std::size_t count = 0;
    if (sample.source) {
      Task<std::size_t> loading =
          loadSampleDataInto(sources.services, sample, sources.cache, frames, sources.fileBytes);
      count = co_await std::move(loading);
    } else if (sample.data) {
      count = putFrames(frames, *sample.data);
    }
    finishSlot(part.data() + begin, std::min(count, slot.frameCount));
  }
  co_return std::move(part);
}

}  // namespace

Task<void> writeCardImageData(HostServices& services, const Card& card, const CardImageLayout& layout,
                              FileWriting& file) {
  Sources sources{services, {}, {}};
  SampleCursor cursor(card, layout);
  Task<Bytes> first = fillPart(sources, cursor, layout.header);
  Bytes part = co_await std::move(first);
  Bytes spare;
  // Each part is written while the next one is made.
  while (!cursor.done()) {
    std::vector<Task<Bytes>> both;
    both.push_back(file.append(std::move(part)));
    both.push_back(fillPart(sources, cursor, std::move(spare)));
    Task<std::vector<Bytes>> waiting = whenAll(std::move(both));
    std::vector<Bytes> done = co_await std::move(waiting);
    spare = std::move(done[0]);
    part = std::move(done[1]);
  }
  Task<Bytes> last = file.append(std::move(part));
  co_await std::move(last);
}

}  // namespace vorp
