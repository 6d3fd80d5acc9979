// Building waveforms and samples from the objects of a project file: the fields copied as they stand, the
// frames read again from each sample's source, the samples of one waveform all at once.
#include <vector>

#include "project/project_file.h"
#include "project/project_members.h"

namespace vorp {

Task<Sample> sampleFromData(HostServices& services, nlohmann::ordered_json data, Sf2Cache& cache) {
  projectObject(data, "an element of `samples`");
  Sample sample;
  sample.rate = numberMember(data, "rate");
  sample.volume = numberMember(data, "volume");
  sample.detune = numberMember(data, "detune");
  sample.key = numberMember(data, "key");
  sample.highKey = numberMember(data, "highKey");
  sample.loopMode = numberMember(data, "loopMode");
  sample.loopStart = numberMember(data, "loopStart");
  sample.loopEnd = numberMember(data, "loopEnd");
  sample.start = numberMember(data, "start");
  sample.end = numberMember(data, "end");
  auto source = optionalMember(data, "source");
  if (!source.is_null()) sample.source = SampleSource::fromJson(projectObject(source, "`source`"));

  // A sample from an SFZ file or a card dump has its frames in memory only. Its project must still open, so
  // it comes back empty and the waveform shows its empty-data error instead of the whole card being lost.
  if (!sample.source) {
    sample.data = makeFrames({});
    co_return sample;
  }
  sample.data = co_await loadSampleData(services, sample, cache);
  co_return sample;
}

Task<Waveform> waveformFromData(HostServices& services, nlohmann::ordered_json data, Sf2Cache& cache) {
  projectObject(data, "an element of `waveforms`");
  Waveform waveform;
  waveform.name = stringMember(data, "name");
  waveform.source = optionalMember(data, "source");
  std::vector<Task<Sample>> reads;
  for (const auto& element : arrayMember(data, "samples"))
    reads.push_back(sampleFromData(services, element, cache));
  waveform.samples = co_await whenAll(std::move(reads));
  co_return waveform;
}

}  // namespace vorp
