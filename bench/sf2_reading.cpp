// Loading the General MIDI banks that Debian ships, two ways, each the median of 5 runs:
//
// - As a whole process: sf2_load loads the bank as the editor does (the host maps it, the reader copies each
//   sample's frames once out of the mapping), against `fluidsynth -ni` loading the same bank, less the
//   fluidsynth start-up without a bank (its default bank set to none). Goal: at most 1.0. Beside it the peak
//   memory of each process: ours less the frames it keeps, as a ratio of the file (goal at most 1.25), and
//   fluidsynth's whole peak for comparison.
// - In the process: readSf2 over the bytes in memory against reading the same file's bytes (goal at most
//   2.0), both writing fresh memory as the editor does.
//
// Needs fluidsynth and /usr/bin/time (Debian packages fluidsynth, time) and the banks (fluid-soundfont-gm,
// opl3-soundfont, and timgm6mb-soundfont); a missing bank is skipped.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "import/multisample_file.h"

namespace {

using vorp::bench::verdict;

constexpr int kRuns = 5;

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The bytes of the distinct frame lists the waveforms keep.
std::size_t framesKept(const std::vector<vorp::Waveform>& waveforms) {
  std::set<const vorp::FrameList*> seen;
  std::size_t bytes = 0;
  for (const auto& waveform : waveforms) {
    for (const auto& sample : waveform.samples) {
      if (sample.data && seen.insert(sample.data.get()).second) bytes += 2 * sample.data->size();
    }
  }
  return bytes;
}

struct ProcessFigures {
  double seconds = 0;
  double peakBytes = 0;
};

struct Command {
  std::vector<std::string> arguments;
  bool anyExit = false;
};

// Medians of the runs of each command, taken in turn.
std::vector<ProcessFigures> measureProcesses(const std::vector<Command>& commands) {
  std::vector<std::vector<double>> seconds(commands.size()), peaks(commands.size());
  for (int run = 0; run < kRuns; ++run) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const vorp::bench::ProcessRun figures =
          vorp::bench::runProcess(commands[i].arguments, commands[i].anyExit);
      seconds[i].push_back(figures.seconds);
      peaks[i].push_back(static_cast<double>(figures.peakBytes));
    }
  }
  std::vector<ProcessFigures> medians;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    medians.push_back({vorp::bench::median(seconds[i]), vorp::bench::median(peaks[i])});
  }
  return medians;
}

// `goals`: the bank is large enough for the comparison; a small one is printed for information.
void measureProcesses(const std::string& path, bool goals) {
  const auto fileSize = static_cast<double>(std::filesystem::file_size(path));
  const std::size_t kept = framesKept(vorp::readSf2(path, readBytes(path)));
  // fluidsynth ends with a failure where the machine has no sound device, after it has loaded the bank; it
  // does so with and without the bank alike.
  const std::string noBank = "synth.default-soundfont=";
  const auto figures = measureProcesses({
      {{SF2_LOAD_PROGRAM, path}},
      {{SF2_LOAD_PROGRAM}},
      {{"fluidsynth", "-ni", "-o", noBank, path}, true},
      {{"fluidsynth", "-ni", "-o", noBank}, true},
  });
  const double ours = figures[0].seconds;
  const double theirs = figures[2].seconds - figures[3].seconds;
  const double peak = (figures[0].peakBytes - static_cast<double>(kept)) / fileSize;
  std::printf("%s, %.0f bytes, %zu bytes of frames kept\n", path.c_str(), fileSize, kept);
  std::printf("  sf2_load        %8.2f ms (its start-up alone %.2f ms)\n", ours * 1e3,
              figures[1].seconds * 1e3);
  std::printf("  fluidsynth -ni  %8.2f ms (%.2f ms, less %.2f ms for its start-up without a bank)\n",
              theirs * 1e3, figures[2].seconds * 1e3, figures[3].seconds * 1e3);
  const char* small = "not set for a bank this small";
  std::printf("  ratio %.3f (goal <= 1.00: %s)\n", ours / theirs,
              goals ? verdict(ours / theirs <= 1.0) : small);
  std::printf("  peak memory beside the frames kept: %.3f x the file (goal <= 1.25: %s); whole peak %.3f x\n",
              peak, goals ? verdict(peak <= 1.25) : small, figures[0].peakBytes / fileSize);
  std::printf("  fluidsynth peak: %.3f x the file (%.3f x without a bank)\n", figures[2].peakBytes / fileSize,
              figures[3].peakBytes / fileSize);
}

void measureReader(const std::string& path) {
  const auto bytes = readBytes(path);  // also brings the file into the page cache
  // Every run keeps what it made until the timing ends, so both sides write fresh memory as the editor does,
  // and dropping an answer is not counted.
  std::vector<std::vector<std::uint8_t>> reads;
  std::vector<std::vector<vorp::Waveform>> answers;
  reads.reserve(kRuns);
  answers.reserve(kRuns);
  const auto times = vorp::bench::medianTimes(
      {{[&] { reads.push_back(readBytes(path)); }}, {[&] { answers.push_back(vorp::readSf2(path, bytes)); }}},
      kRuns);
  const double ratio = times[1] / times[0];
  std::printf("  in the process: read %.2f ms, readSf2 %.2f ms, ratio %.2f (goal <= 2.0: %s)\n",
              times[0] * 1e3, times[1] * 1e3, ratio, verdict(ratio <= 2.0));
}

}  // namespace

int main() {
  try {
    const std::pair<const char*, bool> banks[] = {{"/usr/share/sounds/sf2/FluidR3_GM.sf2", true},
                                                  {"/usr/share/sounds/sf2/OPL-3_FM_128M.sf2", true},
                                                  {"/usr/share/sounds/sf2/TimGM6mb.sf2", false}};
    for (const auto& [path, goals] : banks) {
      if (!std::filesystem::exists(path)) {
        std::printf("%s: not installed, skipped\n", path);
        continue;
      }
      measureProcesses(path, goals);
      measureReader(path);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sf2_reading: %s\n", error.what());
    return 1;
  }
  return 0;
}
