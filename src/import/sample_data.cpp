// Re-reading a sample's frames from its source: an audio file decoded afresh, or one zone of a SoundFont file
// taken from the operation's cache, which parses each file once and lets later reads wait for that parse.
#include "import/sample_data.h"

#include <cmath>
#include <coroutine>
#include <exception>

#include "base/errors.h"
#include "base/json_writer.h"
#include "import/audio_file.h"
#include "import/multisample_file.h"

namespace vorp {

struct Sf2Cache::Entry {
  bool done = false;
  std::shared_ptr<const std::vector<Waveform>> waveforms;
  std::exception_ptr failure;
  std::vector<std::coroutine_handle<>> waiters;
};

namespace {

// Suspends until the parse in flight has finished.
struct ParseWait {
  std::vector<std::coroutine_handle<>>& waiters;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) { waiters.push_back(waiter); }
  void await_resume() const noexcept {}
};

// The member as a position into a list of `size` entries, when it is one.
std::optional<std::size_t> positionMember(const nlohmann::ordered_json& source, const char* name,
                                          std::size_t size) {
  auto member = source.find(name);
  if (member == source.end() || !member->is_number()) return std::nullopt;
  double position = member->get<double>();
  if (!(position >= 0) || position != std::floor(position) || position >= static_cast<double>(size)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(position);
}

Frames sf2Frames(const std::vector<Waveform>& instruments, const SampleSource& source) {
  const auto& json = source.json();
  auto instrument = positionMember(json, "instrument", instruments.size());
  if (instrument) {
    const auto& samples = instruments[*instrument].samples;
    if (auto zone = positionMember(json, "zone", samples.size())) return samples[*zone].data;
  }
  throw VorpError("No zone " + source.memberText("zone") + " in instrument " +
                  source.memberText("instrument") + " of SoundFont file: " + source.filepath());
}

}  // namespace

Task<std::shared_ptr<const std::vector<Waveform>>> Sf2Cache::waveforms(HostServices& services,
                                                                       std::string path) {
  auto& slot = entries_[path];
  std::shared_ptr<Entry> entry = slot;
  if (!entry) {
    entry = slot = std::make_shared<Entry>();
    try {
      const FileBytes file = co_await services.mapFileBytes(path);
      entry->waveforms = std::make_shared<const std::vector<Waveform>>(
          file.read([&path](std::span<const std::uint8_t> bytes) { return readSf2(path, bytes); }));
    } catch (...) {
      entry->failure = std::current_exception();
    }
    entry->done = true;
    for (auto waiter : std::exchange(entry->waiters, {})) waiter.resume();
  } else if (!entry->done) {
    // Named, not braced inside the co_await: g++ 12 destroys such a temporary twice.
    ParseWait parse{entry->waiters};
    co_await parse;
  }
  if (entry->failure) std::rethrow_exception(entry->failure);
  co_return entry->waveforms;
}

Task<Frames> loadSampleData(HostServices& services, Sample sample, Sf2Cache& cache) {
  if (!sample.source) throw VorpError("Unsupported sample source: undefined");
  const SampleSource& source = *sample.source;
  const std::string type = source.type();
  if (type == "audio") {
    // The decoded rate is not taken: the sample keeps its own.
    DecodedAudio decoded = co_await loadAudioFile(services, source.filepath());
    co_return decoded.data;
  }
  if (type == "sf2") {
    auto instruments = co_await cache.waveforms(services, source.filepath());
    // Handed over as they stand, so samples naming the same zone share one frame list.
    co_return sf2Frames(*instruments, source);
  }
  throw VorpError("Unsupported sample source: " + writeJson(source.json(), 0));
}

namespace {

// Enough for the chunks before a WAV file's frames, as writers lay them out.
constexpr std::size_t kWavHeadBytes = 64 << 10;

bool isAudio(const Sample& sample) {
  return sample.source && sample.source->type() == "audio";
}

}  // namespace

Task<SourceRead> readSampleSource(HostServices& services, Sample sample, Bytes room) {
  if (!isAudio(sample)) co_return SourceRead{std::move(room), std::nullopt};
  const std::string path = sample.source->filepath();
  if (isWavPath(path)) {
    room.resize(kWavHeadBytes);
    Task<FileRange> reading = services.readFileRange(path, 0, room);
    const FileRange head = co_await std::move(reading);
    room.resize(head.count);
    if (head.count == head.fileSize) co_return SourceRead{std::move(room), std::nullopt};  // all of it
    if (auto stored = findStoredWavFrames(room, head.fileSize)) co_return SourceRead{std::move(room), stored};
  }
  Task<Bytes> reading = services.readFileBytesInto(path, std::move(room));
  Bytes bytes = co_await std::move(reading);
  co_return SourceRead{std::move(bytes), std::nullopt};
}

Task<std::size_t> loadReadSampleDataInto(HostServices& services, Sample sample, Sf2Cache& cache,
                                         FrameSink& sink, const SourceRead& read) {
  if (!isAudio(sample)) {
    // A SoundFont zone's frames are made by the bank's one parse: they are copied in.
    Task<Frames> loading = loadSampleData(services, std::move(sample), cache);
    const Frames frames = co_await std::move(loading);
    co_return frames ? putFrames(sink, *frames) : 0;
  }
  const std::string path = sample.source->filepath();
  if (!read.stored) co_return decodeAudioFileInto(path, read.bytes, sink).frameCount;
  const std::size_t kept = std::min(read.stored->frameCount, sink.limit());
  if (kept == 0) co_return read.stored->frameCount;
  const std::span<std::uint8_t> room(sink.room(kept), 2 * kept);
  Task<FileRange> reading = services.readFileRange(path, read.stored->offset, room);
  const FileRange frames = co_await std::move(reading);
  if (frames.count == room.size()) co_return read.stored->frameCount;
  // The file was cut short since its first bytes were read: decoded whole, as it is now.
  Task<Bytes> rereading = services.readFileBytes(path);
  const Bytes bytes = co_await std::move(rereading);
  co_return decodeAudioFileInto(path, bytes, sink).frameCount;
}

}  // namespace vorp
