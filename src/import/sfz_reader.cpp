// Reading an SFZ file into one waveform: text, tokens, regions, the choice, then the sample files one by one.
#include "import/sfz_reader.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/json_writer.h"
#include "import/audio_file.h"
#include "import/sample_path.h"
#include "import/sfz_choice.h"
#include "import/sfz_region.h"
#include "import/sfz_text.h"
#include "import/sfz_tokens.h"
#include "model/notes.h"
#include "model/sample_json.h"

namespace vorp {
namespace {

// Ascending top keys; a NaN top key sorts after every number, so the order stays a strict weak one.
bool highKeyBefore(const Sample& a, const Sample& b) {
  if (std::isnan(a.highKey)) return false;
  return std::isnan(b.highKey) || a.highKey < b.highKey;
}

}  // namespace

std::string sfzSampleLogJson(const Sample& sample) {
  JsonWriter json;
  json.beginObject();
  writeSampleNumbers(json, sample);
  json.key("name").value(sample.name);
  if (sample.source) json.key("source").value(sample.source->json());
  json.endObject();
  return json.take();
}

Task<Waveform> readSfz(HostServices& services, std::string path) {
  Waveform waveform;
  waveform.name = fileStem(path).value_or("Unnamed");

  auto text = removeSfzComments(co_await loadSfzText(services, path));
  auto tokens = tokenizeSfz(text);
  auto folder = parentDir(path);
  for (const auto& region : chooseSfzRegions(parseSfzRegions(tokens))) {
    if (!region.pitchKeycenter || !region.hikey) continue;
    if (!region.sample) throw VorpError("Invalid SFZ file (region without a sample in " + path + ")");
    auto samplePath = resolveSamplePath(folder + "/" + *region.sample);
    auto audio = co_await loadAudioFile(services, samplePath);

    Sample sample;
    // The file read is the source, so a project of this sample reads the same frames again when opened.
    sample.source = SampleSource::audio(samplePath);
    sample.key = *region.pitchKeycenter;
    sample.highKey = *region.hikey;
    sample.loopEnd = 1000;
    sample.end = static_cast<double>(frameCount(audio.data));
    sample.rate = audio.rate;
    sample.data = std::move(audio.data);
    co_await services.logInfo("sample: " + sfzSampleLogJson(sample));
    waveform.samples.push_back(std::move(sample));
  }
  std::stable_sort(waveform.samples.begin(), waveform.samples.end(), highKeyBefore);
  co_return waveform;
}

}  // namespace vorp
