#include "cardfiles/sample_packing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "base/large_buffer.h"
#include "cardfiles/part_queue.h"
#include "import/frame_sink.h"
#include "import/sample_data.h"

namespace vorp {
namespace {

// Parts are written once they hold this much: few enough writes, and a part that stays in the caches.
constexpr std::size_t kPartBytes = 1 << 20;
// Parts made while earlier ones wait to be written, at most about this much: enough for either side to have
// a slow part without holding the other up.
constexpr std::size_t kPartsAheadBytes = 2 << 20;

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

// The slot's first `filled` frames are the sample's, in the machine's order, and its other bytes are not set:
// the first four frames become 0, the rest low byte first, and the frames the sample lacks and the pad zeros.
void finishSlot(std::uint8_t* slot, std::size_t filled, std::size_t byteCount) {
  std::memset(slot, 0, 2 * std::min(filled, silencedLeadFrames));
  std::memset(slot + 2 * filled, 0, byteCount - 2 * filled);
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
  // The sample after this one, if any.
  const Sample* following() const { return next_ + 1 < samples_.size() ? samples_[next_ + 1] : nullptr; }
  void advance() { ++next_; }

 private:
  std::vector<const Sample*> samples_;
  const std::vector<SampleSlot>& slots_;
  std::size_t next_ = 0;
};

// Each sample's source is read while the sample before it is decoded, into memory already in use.
struct Sources {
  HostServices& services;
  Sf2Cache cache;
  SourceRead read;               // what the current sample's read gave
  Bytes room;                    // where the next sample's source is read
  std::exception_ptr readFault;  // that read's failure, held until its sample's turn
};

// The read of the next sample's source; a failure waits for that sample's turn, so that a card fails with
// the error of its first sample that fails, in card order.
Task<SourceRead> readAhead(Sources& sources, const Sample& sample) {
  SourceRead read;
  try {
    Task<SourceRead> reading = readSampleSource(sources.services, sample, std::move(sources.room));
    read = co_await std::move(reading);
  } catch (...) {
    sources.readFault = std::current_exception();
  }
  co_return std::move(read);
}

// Puts the sample's frames into its slot from what its read gave (the sample keeps what it holds), and gives
// that read back, its room to be used again.
Task<SourceRead> decodeIntoSlot(Sources& sources, const Sample& sample, SlotFrames& frames,
                                std::size_t& count) {
  if (sample.source) {
    Task<std::size_t> loading =
        loadReadSampleDataInto(sources.services, sample, sources.cache, frames, sources.read);
    count = co_await std::move(loading);
  } else if (sample.data) {
    count = putFrames(frames, *sample.data);
  }
  co_return std::move(sources.read);
}

// Appends the next samples' parts of the data block to `part` until it holds kPartBytes or none are left.
Task<LargeBuffer> fillPart(Sources& sources, SampleCursor& cursor, LargeBuffer part) {
  for (; !cursor.done() && part.size() < kPartBytes; cursor.advance()) {
    // This sample's read has ended: a failure it held is this sample's, before the next read can add one.
    if (sources.readFault) std::rethrow_exception(std::exchange(sources.readFault, nullptr));
    const SampleSlot& slot = cursor.slot();
    const std::size_t begin = part.size();
    part.resizeForOverwrite(begin + slot.byteCount());
    SlotFrames frames(part.data() + begin, slot.frameCount);
    std::size_t count = 0;
    std::vector<Task<SourceRead>> steps;
    // Started first, so the worker reads while this thread decodes.
    if (const Sample* following = cursor.following()) steps.push_back(readAhead(sources, *following));
    steps.push_back(decodeIntoSlot(sources, cursor.sample(), frames, count));
    Task<std::vector<SourceRead>> stepping = whenAll(std::move(steps));
    std::vector<SourceRead> reads = co_await std::move(stepping);
    sources.room = std::move(reads.back().bytes);
    if (reads.size() == 2) sources.read = std::move(reads.front());
    finishSlot(part.data() + begin, std::min(count, slot.frameCount), slot.byteCount());
  }
  co_return std::move(part);
}

// Makes the parts in order, the header first, and hands them to the queue.
Task<void> makeParts(Sources& sources, SampleCursor& cursor, PartQueue& queue, const Bytes& header) {
  try {
    std::optional<LargeBuffer> part{LargeBuffer()};
    part->resizeForOverwrite(header.size());
    std::copy(header.begin(), header.end(), part->data());
    while (part) {
      Task<LargeBuffer> filling = fillPart(sources, cursor, std::move(*part));
      queue.put(co_await std::move(filling));
      if (cursor.done()) break;
      Task<std::optional<LargeBuffer>> making = queue.room();
      part = co_await std::move(making);
    }
    queue.close();
  } catch (...) {
    queue.stop();
    throw;
  }
}

// Writes the parts the queue hands over, in order.
Task<void> writeParts(FileWriting& file, PartQueue& queue) {
  try {
    for (;;) {
      Task<std::optional<LargeBuffer>> taking = queue.next();
      std::optional<LargeBuffer> part = co_await std::move(taking);
      if (!part) break;
      Task<void> appending = file.append(part->bytes());
      co_await std::move(appending);
      queue.giveBack(std::move(*part));
    }
  } catch (...) {
    queue.stop();
    throw;
  }
}

}  // namespace

Task<void> writeCardImageData(HostServices& services, const Card& card, const CardImageLayout& layout,
                              FileWriting& file) {
  Sources sources{services, {}, {}, {}, {}};
  SampleCursor cursor(card, layout);
  if (!cursor.done()) {
    Task<SourceRead> reading = readAhead(sources, cursor.sample());
    sources.read = co_await std::move(reading);
  }
  PartQueue queue(kPartsAheadBytes);
  std::vector<Task<void>> both;
  both.push_back(writeParts(file, queue));
  both.push_back(makeParts(sources, cursor, queue, layout.header));
  Task<void> writing = whenAll(std::move(both));
  co_await std::move(writing);
}

}  // namespace vorp
