// How fast a minute of CD-quality stereo decodes, each the median of 5 runs: decodeFlac against the flac
// command's own decoder on the same file, and decodeWav against a copy of the same bytes into fresh memory
// (the fair baseline: decodeWav writes its frames into a new buffer). Prints both figures and their ratio.
//
// Needs the flac command (Debian package flac) to encode the test file and as the baseline.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"

namespace vorp {
namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kSeconds = 60;
constexpr int kRuns = 5;

// Two tones and a little noise, so that FLAC has something real to predict.
Bytes stereoSignal() {
  Bytes samples;
  samples.reserve(std::size_t{kRate} * kSeconds * 4);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < std::size_t{kRate} * kSeconds; ++i) {
    const double t = static_cast<double>(i) / kRate;
    for (double tone : {220.0, 330.0}) {
      noise = noise * 1664525u + 1013904223u;
      const double value = 12000 * std::sin(2 * std::numbers::pi * tone * t) +
                           4000 * std::sin(2 * std::numbers::pi * 3.01 * tone * t) +
                           static_cast<double>(noise >> 24) - 128;
      appendLittleEndian(samples, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), 2);
    }
  }
  return samples;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void benchmark(const std::filesystem::path& folder) {
  const Bytes wav = WavBuilder().fmt({.channels = 2, .rate = kRate, .bits = 16}).data(stereoSignal()).bytes();
  const auto wavPath = folder / "minute.wav";
  const auto flacPath = folder / "minute.flac";
  writeFile(wavPath, wav);
  bench::runProcess({"flac", "-f", "-o", flacPath.string(), wavPath.string()});
  const Bytes flac = readFile(flacPath);
  if (*decodeFlac(flac).data != *decodeWav(wav).data) throw std::runtime_error("FLAC and WAV frames differ");

  const auto flacTimes =
      bench::medianTimes({{[&] { decodeFlac(flac); }}, {[&] {
                            bench::runProcess({"flac", "-d", "-c", "-f", flacPath.string()});
                          }}},
                         kRuns);
  const double ours = flacTimes[0];
  const double theirs = flacTimes[1];
  std::printf("FLAC, %u s %u Hz stereo 16-bit, %zu bytes\n", kSeconds, kRate, flac.size());
  std::printf("  decodeFlac  %8.2f ms\n  flac -d     %8.2f ms\n  ratio %.3f (goal <= 1.10: %s)\n", ours * 1e3,
              theirs * 1e3, ours / theirs, bench::verdict(ours / theirs <= 1.10));

  // Each run's result is kept until the timing ends, so that both sides write fresh memory.
  std::vector<DecodedAudio> decoded;
  std::vector<Bytes> copies;
  decoded.reserve(kRuns);
  copies.reserve(kRuns);
  const auto wavTimes = bench::medianTimes(
      {{[&] { decoded.push_back(decodeWav(wav)); }}, {[&] { copies.emplace_back(wav.begin(), wav.end()); }}},
      kRuns);
  const double decodeRate = static_cast<double>(wav.size()) / wavTimes[0];
  const double copyRate = static_cast<double>(wav.size()) / wavTimes[1];
  std::printf("WAV, %u s %u Hz stereo 16-bit, %zu bytes\n", kSeconds, kRate, wav.size());
  std::printf("  decodeWav   %8.0f MB/s (%.2f ms)\n", decodeRate / 1e6, wavTimes[0] * 1e3);
  std::printf("  copy into fresh memory %8.0f MB/s (%.2f ms)\n  ratio %.3f (goal >= 0.8: %s)\n",
              copyRate / 1e6, wavTimes[1] * 1e3, decodeRate / copyRate,
              bench::verdict(decodeRate / copyRate >= 0.8));
}

}  // namespace
}  // namespace vorp

int main() {
  char folderTemplate[] = "/tmp/vorp-audio-bench-XXXXXX";
  if (!mkdtemp(folderTemplate)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder(folderTemplate);
  int status = 0;
  try {
    vorp::benchmark(folder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "audio_decoding: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(folder);
  return status;
}
