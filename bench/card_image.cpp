// How much storing a card image costs over reading its audio: writeCardImage of a card whose 64 samples come
// from WAV files (about 100 MB of frames) against decoding those files once with loadAudioFile. The writer
// re-reads and decodes every source, copies the frames into the image once and writes the file; the goal is
// that all of this takes at most 1.3 times the decoding alone.
//
// The goal is measured with the files in a memory-backed folder (/dev/shm where there is one): the file
// services flush every write to the disk, and that flush measures the disk, not the writer. The same store
// into the temporary folder on disk is printed beside it for information, and so is the store with the file
// write left out (the image built in memory and dropped), which shows what the writer itself adds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/plain_loop.h"
#include "cardfiles/card_image.h"
#include "host/services/local_services.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"

namespace vorp {
namespace {

constexpr std::size_t kWaveforms = 4;
constexpr std::size_t kSamplesPerWaveform = 16;
constexpr std::size_t kFramesPerSample = 819200;  // 64 x 819200 frames x 2 bytes: about 105 MB
constexpr int kRuns = 9;

Bytes wavOfSample(std::size_t index) {
  Bytes frames;
  frames.reserve(2 * kFramesPerSample);
  std::uint32_t noise = static_cast<std::uint32_t>(index) * 2654435761u + 1;
  for (std::size_t i = 0; i < kFramesPerSample; ++i) {
    noise = noise * 1664525u + 1013904223u;
    appendLittleEndian(frames, noise >> 16, 2);
  }
  return WavBuilder().fmt({.rate = 48000}).data(frames).bytes();
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A card of 64 samples, each from a WAV file of its own, with those files' paths.
Card cardFromSources(const std::filesystem::path& sources, std::vector<std::string>& paths) {
  Card card;
  card.ID = 1000;
  card.name = "Bench";
  for (std::size_t w = 0; w < kWaveforms; ++w) {
    Waveform waveform;
    waveform.name = "Wave " + std::to_string(w);
    for (std::size_t s = 0; s < kSamplesPerWaveform; ++s) {
      std::size_t index = w * kSamplesPerWaveform + s;
      std::string path = (sources / ("sample" + std::to_string(index) + ".wav")).string();
      writeFile(path, wavOfSample(index));
      paths.push_back(path);
      Sample sample;
      sample.rate = 48000;
      sample.volume = 127;
      sample.key = 60;
      sample.highKey = static_cast<double>(8 * s + 7);
      sample.end = kFramesPerSample;
      sample.source = SampleSource::audio(path);
      waveform.samples.push_back(std::move(sample));
    }
    card.waveforms.push_back(std::move(waveform));
  }
  return card;
}

// The real services, but a written file's bytes are dropped.
class DroppedWrites : public LocalServices {
 public:
  using LocalServices::LocalServices;
  Task<void> writeFileBytes(std::string, Bytes) override { co_return; }
};

Task<void> decodeAll(HostServices& services, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) co_await loadAudioFile(services, path);
}

double secondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of several runs of each, in seconds; the runs alternate, so that a busy moment of the machine
// does not fall on one side only.
std::vector<double> bestTimes(const std::vector<std::function<void()>>& runs) {
  std::vector<double> best(runs.size(), INFINITY);
  for (int round = 0; round < kRuns; ++round)
    for (std::size_t i = 0; i < runs.size(); ++i) best[i] = std::min(best[i], secondsOf(runs[i]));
  return best;
}

void benchmark(const std::filesystem::path& folder, const std::filesystem::path& diskFolder) {
  std::filesystem::create_directory(folder / "sources");
  std::filesystem::create_directory(folder / "library");
  std::vector<std::string> paths;
  const Card card = cardFromSources(folder / "sources", paths);
  PlainLoop loop;
  LocalServices services(loop);
  DroppedWrites withoutWrites(loop);

  const std::string library = (folder / "library").string();
  const auto times = bestTimes({
      [&] { loop.run(decodeAll(services, paths)); },
      [&] { loop.run(writeCardImage(services, card, library)); },
      [&] { loop.run(writeCardImage(services, card, diskFolder.string())); },
      [&] { loop.run(writeCardImage(withoutWrites, card, library)); },
  });
  const double decoding = times[0];
  const double storing = times[1];
  const double storingToDisk = times[2];
  const double building = times[3];

  const auto imageSize = std::filesystem::file_size(folder / "library" / "Bench.vorpaudio");
  const double ratio = storing / decoding;
  std::printf("card image of %zu samples from WAV files, %ju bytes, in %s\n",
              kWaveforms * kSamplesPerWaveform, static_cast<std::uintmax_t>(imageSize), folder.c_str());
  std::printf("  decode sources  %8.2f ms\n  writeCardImage  %8.2f ms\n  ratio %.3f (goal <= 1.30: %s)\n",
              decoding * 1e3, storing * 1e3, ratio, ratio <= 1.30 ? "met" : "MISSED");
  std::printf("  writeCardImage into %s, flushed to its disk: %.2f ms\n", diskFolder.c_str(),
              storingToDisk * 1e3);
  std::printf("  writeCardImage with the file write left out: %.2f ms (ratio %.3f)\n", building * 1e3,
              building / decoding);
}

std::string makeFolder(const char* parent) {
  std::string pattern = std::string(parent) + "/vorp-card-image-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + std::string(parent));
  return pattern;
}

}  // namespace
}  // namespace vorp

int main() {
  std::vector<std::filesystem::path> folders;
  int status = 0;
  try {
    folders.push_back(vorp::makeFolder(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp"));
    folders.push_back(vorp::makeFolder("/tmp"));
    vorp::benchmark(folders[0], folders[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "card_image: %s\n", error.what());
    status = 1;
  }
  for (const auto& folder : folders) std::filesystem::remove_all(folder);
  return status;
}
