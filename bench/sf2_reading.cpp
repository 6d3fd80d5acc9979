// How long the SoundFont reader takes over the General MIDI banks that Debian ships, against reading the same
// file's bytes: parse and build over read, goal at most 2.0. Each time is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "import/multisample_file.h"

namespace {

constexpr int runs = 5;
constexpr double goalRatio = 2.0;

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

double bestMilliseconds(const std::function<void()>& work) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    auto begin = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - begin;
    best = std::min(best, elapsed.count());
  }
  return best;
}

// Answers whether the bank met the goal; a missing bank is skipped.
bool measure(const std::string& path) {
  if (!std::filesystem::exists(path)) {
    std::printf("%s: not installed, skipped\n", path.c_str());
    return true;
  }
  auto bytes = readBytes(path);  // also brings the file into the page cache
  // Every run keeps what it made until the timing ends, so both sides write fresh memory as the editor does,
  // and dropping an answer is not counted.
  std::vector<std::vector<std::uint8_t>> reads;
  reads.reserve(runs);
  double readTime = bestMilliseconds([&] { reads.push_back(readBytes(path)); });
  reads.clear();
  std::vector<std::vector<vorp::Waveform>> answers;
  answers.reserve(runs);
  double parseTime = bestMilliseconds([&] { answers.push_back(vorp::readSf2(path, bytes)); });
  std::size_t waveforms = answers.front().size(), samples = 0;
  for (const auto& waveform : answers.front()) samples += waveform.samples.size();
  double ratio = parseTime / readTime;
  std::printf("%s: %zu waveforms, %zu samples, read %.2f ms, readSf2 %.2f ms, ratio %.2f (goal <= %.1f) %s\n",
              path.c_str(), waveforms, samples, readTime, parseTime, ratio, goalRatio,
              ratio <= goalRatio ? "ok" : "MISSED");
  return ratio <= goalRatio;
}

}  // namespace

int main() {
  bool met = true;
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
    met = measure(path) && met;
  return met ? 0 : 1;
}
