// Build-time tool: a demo profile for trying the editor without an instrument. It makes its own XDG data
// folder with the instrument's settings file naming a demo library, card images built from generated
// sounds and a card dump in that library, and a small card project whose samples come from WAV files beside
// it.
//
//   make_demo_profile <folder>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/plain_loop.h"
#include "cardfiles/card_dump_builder.h"
#include "cardfiles/card_image.h"
#include "host/services/local_services.h"
#include "model/card.h"

namespace {

using namespace vorp;

constexpr double kRate = 44100;

// One second of a tone at the MIDI key's pitch: "sine", "saw" or "square", fading out.
FrameList tone(const std::string& shape, int key) {
  const double frequency = 440.0 * std::pow(2.0, (key - 69) / 12.0);
  FrameList frames(static_cast<std::size_t>(kRate));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    double phase = std::fmod(i * frequency / kRate, 1.0);
    double value = shape == "sine"  ? std::sin(2 * M_PI * phase)
                   : shape == "saw" ? 2 * phase - 1
                                    : (phase < 0.5 ? 1 : -1);
    double envelope = std::exp(-2.5 * static_cast<double>(i) / kRate);
    frames[i] = static_cast<std::int16_t>(std::lround(value * envelope * 12000));
  }
  return frames;
}

void writeWav(const std::filesystem::path& path, const FrameList& frames) {
  auto u32 = [](std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [](std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v));
    out.put(static_cast<char>(v >> 8));
  };
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames.size() * 2);
  out.write("RIFF", 4);
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);
  u16(out, 1);
  u32(out, static_cast<std::uint32_t>(kRate));
  u32(out, static_cast<std::uint32_t>(kRate * 2));
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  for (std::int16_t frame : frames) u16(out, static_cast<std::uint16_t>(frame));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Sample sampleOf(const std::string& name, int key, int highKey, Frames frames) {
  Sample sample;
  sample.name = name;
  sample.rate = kRate;
  sample.volume = 200;
  sample.key = key;
  sample.highKey = highKey;
  sample.start = 0;
  sample.end = static_cast<double>(frames->size());
  sample.loopMode = 2;
  sample.loopStart = static_cast<double>(frames->size() / 2);
  sample.loopEnd = static_cast<double>(frames->size() - 1);
  sample.data = std::move(frames);
  return sample;
}

Waveform waveformOf(const std::string& shape) {
  Waveform waveform;
  waveform.name = shape;
  const int keys[][2] = {{48, 54}, {60, 66}, {72, 127}};
  for (const auto& [key, highKey] : keys)
    waveform.samples.push_back(
        sampleOf(shape + "_" + std::to_string(key), key, highKey, makeFrames(tone(shape, key))));
  return waveform;
}

Card cardOf(double id, const std::string& name, const std::vector<std::string>& shapes) {
  Card card;
  card.ID = id;
  card.name = name;
  for (const auto& shape : shapes) card.waveforms.push_back(waveformOf(shape));
  return card;
}

void makeProfile(const std::filesystem::path& root) {
  const auto dataHome = root / "data";
  const auto makerFolder = dataHome / "Trumel Audio" / "Vorped";
  const auto library = root / "Library";
  const auto project = root / "Project";
  for (const auto& folder : {makerFolder, library, project, root / "config", root / "cache"})
    std::filesystem::create_directories(folder);
  std::ofstream(makerFolder / "settings.json")
      << "{\n    \"WaveformsPath\": \"" << library.string() << "\"\n}\n";

  PlainLoop loop;
  LocalServices services(loop, {PathStyle::posix, dataHome.string(), std::nullopt, "linux"});
  loop.run(writeCardImage(services, cardOf(1200, "Demo Sines", {"sine"}), library.string()));
  loop.run(writeCardImage(services, cardOf(1201, "Demo Saws", {"saw", "square"}), library.string()));

  // A card dump as the instrument writes it, with 48 kHz samples, to import with IMPORT .BIN.
  DumpWaveform dumpWaveform{.name = "DEMOWAVE"};
  for (int key : {48, 72}) {
    FrameList frames = tone("square", key);
    frames.resize(24000);
    dumpWaveform.samples.push_back(
        DumpSample{.volume = 200, .keyByte = static_cast<std::uint8_t>(key), .frames = frames});
  }
  mapKeys(dumpWaveform.keyMap, 0, 0);
  mapKeys(dumpWaveform.keyMap, 61, 1);
  Bytes dump = CardDumpBuilder().cardID(1203).name("DEMO DUMP ").waveform(dumpWaveform).bytes();
  std::ofstream(library / "Demo Dump.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));

  // The project's samples are read again from their WAV files whenever it is opened.
  Card card = cardOf(1202, "Demo Project", {"sine", "saw"});
  for (auto& waveform : card.waveforms) {
    for (auto& sample : waveform.samples) {
      auto wav = project / (sample.name + ".wav");
      writeWav(wav, *sample.data);
      sample.source = SampleSource::audio(wav.string());
    }
  }
  loop.run(card.saveAs(services, (project / "Demo Project.vorpaudioproj").string()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_profile <folder>\n";
    return 2;
  }
  try {
    makeProfile(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "make_demo_profile: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
