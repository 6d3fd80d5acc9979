// How fast a minute of CD-quality stereo decodes: decodeFlac against the flac command's own decoder on the
// same file, and decodeWav against a plain memcpy of the same bytes. Prints both figures and their ratio.
//
// Needs the flac command (Debian package flac) to encode the test file and as the baseline.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/audio_file.h"
#include "import/wav_builder.h"

extern char** environ;

namespace vorp {
namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kSeconds = 60;
constexpr int kRuns = 7;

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

// Runs a command without a shell, its output going to /dev/null; fails unless it exits with 0.
void runQuietly(std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the command " + arguments[0] + " failed (is the flac package installed?)");
  }
}

// The best of several runs, in seconds.
double bestTime(const std::function<void()>& run) {
  double best = INFINITY;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

void benchmark(const std::filesystem::path& folder) {
  const Bytes wav = WavBuilder().fmt({.channels = 2, .rate = kRate, .bits = 16}).data(stereoSignal()).bytes();
  const auto wavPath = folder / "minute.wav";
  const auto flacPath = folder / "minute.flac";
  writeFile(wavPath, wav);
  runQuietly({"flac", "-f", "-o", flacPath.string(), wavPath.string()});
  const Bytes flac = readFile(flacPath);
  if (*decodeFlac(flac).data != *decodeWav(wav).data) throw std::runtime_error("FLAC and WAV frames differ");

  const double ours = bestTime([&] { decodeFlac(flac); });
  const double theirs = bestTime([&] { runQuietly({"flac", "-d", "-c", "-f", flacPath.string()}); });
  std::printf("FLAC, %u s %u Hz stereo 16-bit, %zu bytes\n", kSeconds, kRate, flac.size());
  std::printf("  decodeFlac  %8.2f ms\n  flac -d     %8.2f ms\n  ratio %.3f (goal <= 1.10: %s)\n", ours * 1e3,
              theirs * 1e3, ours / theirs, verdict(ours / theirs <= 1.10));

  Bytes copy(wav.size(), 1);
  const double decodeTime = bestTime([&] { decodeWav(wav); });
  const double copyTime = bestTime([&] { std::memcpy(copy.data(), wav.data(), wav.size()); });
  const double decodeRate = static_cast<double>(wav.size()) / decodeTime;
  const double copyRate = static_cast<double>(wav.size()) / copyTime;
  std::printf("WAV, %u s %u Hz stereo 16-bit, %zu bytes\n", kSeconds, kRate, wav.size());
  std::printf("  decodeWav   %8.0f MB/s (%.2f ms)\n", decodeRate / 1e6, decodeTime * 1e3);
  std::printf("  memcpy      %8.0f MB/s (%.2f ms)\n  ratio %.3f (goal >= 0.5: %s)\n", copyRate / 1e6,
              copyTime * 1e3, decodeRate / copyRate, verdict(decodeRate / copyRate >= 0.5));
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
