// What one edit costs the store at any card size: a card whose one waveform holds 100, 1,000, 5,000 or 20,000
// samples is selected, setSampleDetune changes one sample, and the time runs until the update listener holds
// the update. Printed for each size: the median and 95th percentile, their ratio to the 100-sample figure
// (goal: at most 1.3), and the update's bytes (goal: under 2 KB). Then a card built by 2,000 loads: the bytes
// of all their updates against 2,000 times the update of the first load (goal: at most 2, that is linear).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/executor.h"
#include "import/wav_builder.h"
#include "store/app_store.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr int kEdits = 200;
constexpr int kLoads = 2000;
constexpr double kSizeGoal = 1.3;
constexpr std::size_t kBytesGoal = 2048;
constexpr double kLinearGoal = 2.0;

// A loop that runs worker jobs inline. The test loop starts a thread per job and keeps it to the end, and
// with the thousands of file reads of this benchmark their stacks slow down every large free of the process.
class InlineLoop final : public Executor {
 public:
  void post(std::function<void()> fn) override { ready_.push_back(std::move(fn)); }
  void postAfter(std::chrono::milliseconds, std::function<void()> fn) override {
    ready_.push_back(std::move(fn));
  }
  void runOnWorker(std::function<void()> work, std::function<void()> done) override {
    work();
    ready_.push_back(std::move(done));
  }
  void runUntilIdle() {
    while (!ready_.empty()) {
      auto next = std::move(ready_.front());
      ready_.pop_front();
      next();
    }
  }

 private:
  std::deque<std::function<void()>> ready_;
};

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

// A store with one new card whose one waveform is selected, and samples loaded into it from one small WAV.
struct Bench {
  InlineLoop loop;
  TempDir dir;
  ScriptedServices services{loop, LocalServicesOptions{.dataHome = dir.file("data")}};
  std::unique_ptr<AppStore> store;
  std::string wav;
  std::vector<std::size_t> updateBytes;
  Clock::time_point updated;

  Bench() {
    auto library = dir.makeFolder("library");
    dir.write("data/Trumel Audio/Vorped/settings.json", Json{{"WaveformsPath", library}}.dump());
    wav = dir.write("tone.wav", WavBuilder().fmt({}).data(Bytes(960, 7)).bytes());
    store = std::make_unique<AppStore>(services, loop);
    store->setUpdateListener([this](const std::string& text) {
      updateBytes.push_back(text.size());
      updated = Clock::now();
    });
    loop.runUntilIdle();
    send("createNewCard");
    send("newWaveform", {{"cardId", snapshot()["selectedCard"]["id"]}});
  }

  Json snapshot() const { return Json::parse(store->snapshotJson()); }
  void send(const char* action, const Json& args = Json::object()) {
    store->command(action, args);
    loop.runUntilIdle();
  }
  void load(const Json& cardId, const Json& waveformId) {
    services.answerOpen(std::vector<std::string>{wav});
    send("loadSample", {{"cardId", cardId}, {"waveformId", waveformId}});
  }
  void loadUpTo(std::size_t count) {
    auto snap = snapshot();
    auto cardId = snap["selectedCard"]["id"];
    auto waveformId = snap["selectedCard"]["waveforms"][0]["id"];
    auto have = snap["selectedCard"]["waveforms"][0]["samples"].size();
    for (auto i = have; i < count; ++i) load(cardId, waveformId);
  }
};

struct EditFigures {
  double median, p95;
  std::size_t bytes;
};

EditFigures measureEdits(Bench& bench, std::size_t samples) {
  bench.loadUpTo(samples);
  auto index = samples / 2;
  auto snap = bench.snapshot();
  auto sampleId = snap["selectedCard"]["waveforms"][0]["samples"][index]["id"];
  bench.send("selectSample", {{"index", index}, {"sampleId", sampleId}});
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int i = 0; i < kEdits; ++i) {
    bench.updateBytes.clear();
    auto start = Clock::now();
    bench.store->command("setSampleDetune", {{"index", index}, {"sampleId", sampleId}, {"value", i % 100}});
    bench.loop.runUntilIdle();
    times.push_back(std::chrono::duration<double, std::milli>(bench.updated - start).count());
    for (auto sent : bench.updateBytes) bytes = std::max(bytes, sent);
  }
  return {percentile(times, 0.5), percentile(times, 0.95), bytes};
}

void run() {
  std::printf("one edit (setSampleDetune) to its update, %d edits per size\n", kEdits);
  Bench edits;
  std::optional<EditFigures> smallest;
  bool met = true;
  for (std::size_t samples : {100, 1000, 5000, 20000}) {
    auto figures = measureEdits(edits, samples);
    if (!smallest) smallest = figures;
    double ratio = figures.median / smallest->median;
    double ratio95 = figures.p95 / smallest->p95;
    met = met && ratio <= kSizeGoal && figures.bytes < kBytesGoal;
    std::printf(
        "  %5zu samples: median %.4f ms (%.2f x 100 samples), p95 %.4f ms (%.2f x), update %zu bytes\n",
        samples, figures.median, ratio, figures.p95, ratio95, figures.bytes);
  }
  std::printf("  goal: median within %.1f x of 100 samples, updates under %zu bytes: %s\n", kSizeGoal,
              kBytesGoal, met ? "met" : "MISSED");

  Bench build;
  auto snap = build.snapshot();
  auto cardId = snap["selectedCard"]["id"];
  auto waveformId = snap["selectedCard"]["waveforms"][0]["id"];
  build.updateBytes.clear();
  build.load(cardId, waveformId);
  auto single = build.updateBytes.front();
  auto start = Clock::now();
  for (int i = 1; i < kLoads; ++i) build.load(cardId, waveformId);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::size_t total = 0;
  for (auto sent : build.updateBytes) total += sent;
  double ratio = static_cast<double>(total) / (static_cast<double>(single) * kLoads);
  std::printf(
      "a card built by %d loads: %zu update bytes, %.2f x %d times the first load's %zu bytes (the last "
      "load's: %zu bytes; %.1f s); goal %.1f x: %s\n",
      kLoads, total, ratio, kLoads, single, build.updateBytes.back(), seconds, kLinearGoal,
      ratio <= kLinearGoal ? "met" : "MISSED");
}

}  // namespace
}  // namespace vorp

int main() {
  vorp::run();
}
