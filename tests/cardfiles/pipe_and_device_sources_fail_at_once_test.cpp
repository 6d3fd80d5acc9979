// A named pipe, a device or a huge sparse file where the editor reads a sample source, a library entry or the
// instrument's settings file: every such read fails at once with the read failure's text, and none holds a
// worker, so a good file read started with them still completes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "base/task.h"
#include "cardfiles/library_entry.h"
#include "cardfiles/settings_files.h"
#include "host/services/local_services.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"
#include "support/pipe_unblocker.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

namespace fs = std::filesystem;

template <typename T>
Task<std::string> failureOf(Task<T> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    co_return failureText(std::current_exception());
  }
  co_return "(no failure)";
}

Task<std::string> framesOf(HostServices& services, std::string path) {
  const DecodedAudio audio = co_await loadAudioFile(services, std::move(path));
  co_return std::to_string(audio.data->size()) + " frames";
}

struct PipeOrDevice {
  std::string name;  // of the files made
  std::function<void(const std::string& path)> make;
  std::string error;
};

const PipeOrDevice kPipesAndDevices[] = {
    {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "Is a named pipe, not a regular file"},
    {"zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "Is a character device, not a regular file"},
    {"sparse",
     [](const std::string& path) {
       { std::ofstream created(path); }
       fs::resize_file(path, 10'000'000'000);
     },
     "File too large (os error 27)"},
};

std::string readFailureText(const std::string& path, const std::string& error) {
  return "failed to read file as text at path: " + path + " with error: " + error;
}

TEST(PipeAndDeviceSources, AsSourceLibraryEntryOrSettingsFailAtOnceAndHoldNoWorker) {
  PlainLoop loop;
  TempDir folder;
  LocalServices services(loop, {.dataHome = folder.file("share")});
  const std::string settings = loop.run(instrumentSettingsPath(services));
  fs::create_directories(fs::path(settings).parent_path());
  const std::string good = folder.write("good.wav", WavBuilder().fmt({}).data(Bytes(200, 1)).bytes());

  std::vector<std::unique_ptr<PipeUnblocker>> unblockers;
  std::vector<Task<std::string>> reads;
  std::vector<std::string> expected;
  for (const PipeOrDevice& unreadable : kPipesAndDevices) {
    // More readers of each kind than the loop has workers: one open that waited would hold them all.
    for (int i = 0; i < 5; ++i) {
      const std::string source = folder.file(unreadable.name + " " + std::to_string(i) + ".wav");
      unreadable.make(source);
      reads.push_back(failureOf(loadAudioFile(services, source)));
      expected.push_back(readFailureText(source, unreadable.error));
      if (unreadable.name == "pipe") unblockers.push_back(std::make_unique<PipeUnblocker>(source));
    }
    const std::string entry = folder.file(unreadable.name + ".vorpaudio");
    unreadable.make(entry);
    reads.push_back(failureOf(readCardImageHeader(services, entry)));
    expected.push_back(readFailureText(entry, unreadable.error));
    if (unreadable.name == "pipe") unblockers.push_back(std::make_unique<PipeUnblocker>(entry));

    fs::remove(settings);
    unreadable.make(settings);
    if (unreadable.name == "pipe") unblockers.push_back(std::make_unique<PipeUnblocker>(settings));
    reads.push_back(failureOf(readInstrumentSettings(services)));
    expected.push_back(readFailureText(settings, unreadable.error));
    // Run now: the next kind puts its own file at the settings path.
    reads.push_back(framesOf(services, good));
    expected.push_back("100 frames");
    EXPECT_EQ(loop.run(whenAll(std::move(reads))), expected) << unreadable.name;
    reads.clear();
    expected.clear();
  }
}

}  // namespace
}  // namespace vorp
