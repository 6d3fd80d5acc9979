// Re-reading a sample's frames from its source, with the per-operation cache that parses each SoundFont file
// once even while several reads wait for it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/task.h"
#include "import/audio_file.h"
#include "import/frame_sink.h"
#include "model/sample.h"
#include "model/waveform.h"
#include "platform/host_services.h"

namespace vorp {

class Sf2Cache {
 public:
  // The waveforms the SoundFont reader made of the file, parsed at most once per cache; a read that comes
  // while the parse is in flight waits for it and shares its outcome.
  Task<std::shared_ptr<const std::vector<Waveform>>> waveforms(HostServices& services, std::string path);

 private:
  struct Entry;
  std::map<std::string, std::shared_ptr<Entry>> entries_;
};

// Takes the sample by value: the caller may change or drop its own copy while the read waits.
Task<Frames> loadSampleData(HostServices& services, Sample sample, Sf2Cache& cache);

// What the read of a sample's source gave, in `bytes` (the room it was given): an audio file's bytes; of a
// WAV file whose frames are stored as they stand, only its first bytes and where its frames lie.
struct SourceRead {
  Bytes bytes;
  std::optional<StoredFrames> stored;
};

// The same frames put straight into a sink, in two steps, so that a caller filling many sinks in turn can
// read the next sample's source while it decodes this one. First the source is read into `room` (memory
// already in use, not fresh); other sources than audio files read nothing.
Task<SourceRead> readSampleSource(HostServices& services, Sample sample, Bytes room);
// Then the frames are put into the sink from what that read gave; stored frames are read straight into it.
// Gives how many frames the source holds. The sink and the read must outlive the task.
Task<std::size_t> loadReadSampleDataInto(HostServices& services, Sample sample, Sf2Cache& cache,
                                         FrameSink& sink, const SourceRead& read);

}  // namespace vorp
