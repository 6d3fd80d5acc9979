// What the benchmarks share: timing several candidates in turn and taking each one's median, and running a
// command as a whole process with its time and peak memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vorp::bench {

struct Candidate {
  std::function<void()> run;
  std::function<void()> prepare = {};  // before each run, not timed
};

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double secondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of `rounds` runs of each candidate, in seconds. The runs alternate, so that a busy moment of the
// machine does not fall on one side only.
inline std::vector<double> medianTimes(const std::vector<Candidate>& candidates, int rounds) {
  std::vector<std::vector<double>> times(candidates.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].prepare) candidates[i].prepare();
      times[i].push_back(secondsOf(candidates[i].run));
    }
  }
  std::vector<double> medians;
  for (auto& each : times) medians.push_back(median(std::move(each)));
  return medians;
}

struct ProcessRun {
  double seconds = 0;
  std::size_t peakBytes = 0;  // the largest resident set the command reached
};

// Runs a command without a shell, its output going to /dev/null; fails unless it exits with 0 (or, with
// `anyExit`, unless it ends by a signal). The peak is taken by /usr/bin/time, a small process of its own: a
// child's peak as the system counts it includes the memory of the process that started it.
inline ProcessRun runProcess(std::vector<std::string> arguments, bool anyExit = false) {
  char peakFile[] = "/tmp/vorp-bench-peak-XXXXXX";
  const int peakFd = mkstemp(peakFile);
  if (peakFd < 0) throw std::runtime_error("cannot make a temporary file");
  close(peakFd);
  arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool waited = spawned == 0 && waitpid(child, &status, 0) == child;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The last line of time's report is the peak in KiB (a line about the exit status may come before it).
  std::ifstream report(peakFile);
  std::string line, last;
  while (std::getline(report, line)) {
    if (!line.empty()) last = line;
  }
  unlink(peakFile);
  if (!waited || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !anyExit) || last.empty() ||
      last.find_first_not_of("0123456789") != std::string::npos) {
    throw std::runtime_error("the command " + arguments[5] + " failed (or /usr/bin/time is missing)");
  }
  return {seconds, static_cast<std::size_t>(std::stoull(last)) * 1024};
}

inline const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace vorp::bench
