// vorp-demo-profile FOLDER: writes a demo profile for trying the editor without an instrument of one's own:
// FOLDER/data is the data home (with the instrument settings naming FOLDER/library), the library holds two
// card images and a card dump made from generated tones, and FOLDER/projects a card project with WAV sources.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_writer.h"
#include "base/plain_loop.h"
#include "cardfiles/card_dump_builder.h"
#include "cardfiles/card_image.h"
#include "demo_sounds.h"
#include "host/services/local_services.h"
#include "model/card.h"
#include "project/project_file.h"

namespace vorp {
namespace {

constexpr double demoRate = 44100;

// The sample is 1.5 s of sound, which is 66150 frames at 44100 Hz, so end is 66150. A looped
// sample loops from frame 22050 to frame 44100, that is from 0.5 s to 1.0 s. The name uses the
// key's whole part, for example "Tone 48".
Sample toneSample(double key, double highKey, double brightness, bool looped) {
  Sample sample;
  sample.data = makeFrames(demoTone(key, 1.5, demoRate, brightness));
  sample.rate = demoRate;
  sample.volume = 200;
  sample.key = key;
  sample.highKey = highKey;
  sample.end = static_cast<double>(sample.frames());
  sample.loopMode = looped ? 2 : 0;
  sample.loopStart = looped ? 22050 : 0;
  sample.loopEnd = looped ? 44100 : sample.end;
  sample.name = "Tone " + std::to_string(static_cast<int>(key));
  return sample;
}

// Both waveforms use the card's brightness. "Soft" has looped samples at key 48 (highKey 59) and
// key 72 (highKey 127). "Bright" has one unlooped sample at key 60, made 1.5 times brighter: a
// brightness of 0.5 becomes 0.75.
Card toneCard(double id, std::string name, double brightness) {
  Card card;
  card.ID = id;
  card.name = std::move(name);
  Waveform low{.name = "Soft",
               .samples = {toneSample(48, 59, brightness, true), toneSample(72, 127, brightness, true)}};
  Waveform high{.name = "Bright", .samples = {toneSample(60, 127, brightness * 1.5, false)}};
  card.waveforms = {low, high};
  return card;
}

Bytes demoDump() {
  // The dump's single sample is a half-second tone of key 60 at 48000 Hz, which is 24000 frames,
  // made apart from the card images' samples.
  DumpWaveform waveform{.name = "DEMOWAVE"};
  mapKeys(waveform.keyMap, 0, 0);
  FrameList tone = demoTone(60, 0.5, 48000, 0.4);
  waveform.samples.push_back(DumpSample{.volume = 180, .keyByte = 60, .frames = tone});
  return CardDumpBuilder().cardID(1300).name("DEMODUMP  ").waveform(waveform).bytes();
}

Task<void> writeProfile(LocalServices& services, std::filesystem::path folder) {
  const auto library = folder / "library";
  const auto projects = folder / "projects";
  const auto sounds = projects / "sounds";
  const auto settingsFolder = folder / "data" / "Trumel Audio" / "Vorped";
  for (const auto& path : {library, sounds, settingsFolder}) std::filesystem::create_directories(path);

  JsonWriter settings(4);
  // The settings name the library by its full path, which is absolute because main passes an
  // absolute folder.
  settings.beginObject().key("WaveformsPath").value(library.string()).endObject();
  co_await services.writeFileText((settingsFolder / "settings.json").string(), settings.take());

  // Named, not braced temporaries: g++ 12 mishandles those across a co_await.
  std::vector<Card> cards = {toneCard(1201, "Demo Strings", 0.5), toneCard(1202, "Demo Organ", 0.8)};
  for (const Card& card : cards) co_await writeCardImage(services, card, library.string());
  co_await services.writeFileBytes((library / "DEMODUMP.bin").string(), demoDump());

  Card project;
  project.ID = 1250;
  project.name = "Demo Project";
  Waveform piano;
  piano.name = "Piano";
  const std::vector<double> keys = {48, 60, 72};
  for (double key : keys) {
    const std::string path = (sounds / ("Piano_" + std::to_string(static_cast<int>(key)) + ".wav")).string();
    FrameList frames = demoTone(key, 1.0, demoRate, 0.3);
    co_await services.writeFileBytes(path, wavFile(frames, demoRate));
    // highKey is key + 11 except for the top key, so 48 gets 59, 60 gets 71 and 72 gets 127. Only
    // key 48 is looped.
    Sample sample = toneSample(key, key == 72 ? 127 : key + 11, 0.3, key == 48);
    sample.data = makeFrames(std::move(frames));
    // toneSample made 1.5 s of frames, so they are replaced by the 1.0 s written to the WAV. end
    // and loopEnd become 44100, which for key 48 is already its loop end.
    sample.end = sample.loopEnd = static_cast<double>(sample.frames());
    // This ties the sample to the WAV file just written, by its full path.
    sample.source = SampleSource::audio(path);
    piano.samples.push_back(sample);
  }
  project.waveforms.push_back(piano);
  co_await saveAs(project, services, (projects / "Demo Project.vorpaudioproj").string());
}

}  // namespace
}  // namespace vorp

int main(int argc, char** argv) {
  // Exit codes: 2 for wrong usage, 1 for any failure while the loop runs the profile, 0 on
  // success.
  if (argc != 2) {
    std::cerr << "usage: vorp-demo-profile FOLDER\n";
    return 2;
  }
  vorp::PlainLoop loop;
  vorp::LocalServices services(loop);
  try {
    // argv[1] is made absolute so that every path written into the profile, including the
    // settings' library path, is a full path.
    loop.run(vorp::writeProfile(services, std::filesystem::absolute(argv[1])));
  } catch (...) {
    std::cerr << "vorp-demo-profile: " << vorp::failureText(std::current_exception()) << '\n';
    return 1;
  }
  return 0;
}
