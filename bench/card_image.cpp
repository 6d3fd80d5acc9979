// How much storing a card image costs over copying the same bytes: writeCardImage of a card whose 64 samples
// come from WAV files (about 105 MB of frames) against `cp` of the image it wrote, less the start-up of a
// `cp` of an empty file. The writer works the layout out, decodes every source straight into the image and
// writes the file through a temporary one; the goal is at most 1.2 times the copy. Medians of 9 runs each.
//
// The goal is measured with the files in a memory-backed folder (/dev/shm where there is one): the file
// services flush every write to the disk, and that flush measures the disk, not the writer. Printed beside it
// for information: decoding the sources alone, the store with the file write left out, and the store into
// the temporary folder on disk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/plain_loop.h"
#include "bench_support.h"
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
  Task<std::unique_ptr<FileWriting>> startFileWrite(std::string) override {
    class Dropped final : public FileWriting {
      Task<void> append(std::span<const std::uint8_t>) override { co_return; }
      Task<void> finish() override { co_return; }
      Task<void> abandon() override { co_return; }
    };
    co_return std::make_unique<Dropped>();
  }
};

Task<void> decodeAll(HostServices& services, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) co_await loadAudioFile(services, path);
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
  const auto image = folder / "library" / "Bench.vorpaudio";
  const auto copy = folder / "copy.vorpaudio";
  const auto empty = folder / "empty";
  std::ofstream{empty};
  loop.run(writeCardImage(services, card, library));
  const auto imageSize = std::filesystem::file_size(image);
  // Each side writes a new file, as neither then pays for freeing the old one's pages.
  // The goal's pair alternates on its own: the figures for information leave the machine busier (the disk
  // write's flush goes on after it returns), which would fall on the store only.
  const auto times = bench::medianTimes(
      {
          {[&] { loop.run(writeCardImage(services, card, library)); },
           [&] { std::filesystem::remove(image); }},
          {[&] {
             bench::runProcess({"cp", image.string(), copy.string()});
           },
           [&] { std::filesystem::remove(copy); }},
          {[&] {
             bench::runProcess({"cp", empty.string(), (folder / "empty-copy").string()});
           },
           [&] { std::filesystem::remove(folder / "empty-copy"); }},
      },
      kRuns);
  const auto informing = bench::medianTimes(
      {
          {[&] { loop.run(decodeAll(services, paths)); }},
          {[&] { loop.run(writeCardImage(withoutWrites, card, library)); }},
          {[&] { loop.run(writeCardImage(services, card, diskFolder.string())); },
           [&] { std::filesystem::remove(diskFolder / "Bench.vorpaudio"); }},
      },
      kRuns);
  const double storing = times[0];
  const double copying = times[1] - times[2];
  const double ratio = storing / copying;
  std::printf("card image of %zu samples from WAV files, %ju bytes, in %s (medians of %d runs)\n",
              kWaveforms * kSamplesPerWaveform, static_cast<std::uintmax_t>(imageSize), folder.c_str(),
              kRuns);
  std::printf(
      "  writeCardImage  %8.2f ms\n  cp              %8.2f ms (%.2f ms, less %.2f ms for cp of an empty "
      "file)\n",
      storing * 1e3, copying * 1e3, times[1] * 1e3, times[2] * 1e3);
  std::printf("  ratio %.3f (goal <= 1.20: %s)\n", ratio, bench::verdict(ratio <= 1.20));
  std::printf("  decoding the sources alone: %.2f ms (writeCardImage / decoding %.3f)\n", informing[0] * 1e3,
              storing / informing[0]);
  std::printf("  writeCardImage with the file write left out: %.2f ms\n", informing[1] * 1e3);
  std::printf("  writeCardImage into %s, flushed to its disk: %.2f ms\n", diskFolder.c_str(),
              informing[2] * 1e3);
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
