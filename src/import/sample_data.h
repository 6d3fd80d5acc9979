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

// The same frames put straight into a sink: an audio file is read into `room` (see loadAudioFileInto) and
// decoded into the sink. Gives how many frames the source holds. The sink and room must outlive the task.
Task<std::size_t> loadSampleDataInto(HostServices& services, Sample sample, Sf2Cache& cache, FrameSink& sink,
                                     Bytes& room);

}  // namespace vorp
