// Re-reading a sample's frames from its source, with the per-operation cache that parses each SoundFont file
// once even while several reads wait for it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/task.h"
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

// The same frames put straight into a sink, in two steps, so that a caller filling many sinks in turn can
// read the next sample's source while it decodes this one. First the source is read: an audio file into
// `room`, which it gives back holding the file's bytes (memory already in use, not fresh); other sources
// read nothing and give `room` back as it was.
Task<Bytes> readSampleSource(HostServices& services, Sample sample, Bytes room);
// Then the frames are put into the sink from what that read gave. Gives how many frames the source holds.
// The sink and the bytes must outlive the task.
Task<std::size_t> loadReadSampleDataInto(HostServices& services, Sample sample, Sf2Cache& cache,
                                         FrameSink& sink, const Bytes& read);

}  // namespace vorp
