// How long one edit takes from the command to its update ready to send: a card of 1000 samples is selected,
// setSampleKey changes one sample, and the time runs until the update listener holds the new snapshot. The
// goal is a median and a 95th percentile of at most 2 ms. Printed beside it: the same snapshot re-serialised
// by nlohmann-json from its parsed form (a baseline from this run), and the update's size with 1 and with 10
// open cards of 1000 samples, which should hardly differ since other cards travel as tab summaries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>

#include "base/executor.h"
#include "store/app_store.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr int kSamples = 1000;
constexpr int kEdits = 400;
constexpr double kGoalMs = 2.0;

// A loop that runs worker jobs inline. The test loop starts a thread per job and keeps it to the end, and
// with the twenty thousand file reads of this benchmark their stacks slow down every large free of the
// process.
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

struct Bench {
  InlineLoop loop;
  TempDir dir;
  ScriptedServices services{loop, LocalServicesOptions{.dataHome = dir.file("data")}};
  std::unique_ptr<AppStore> store;
  std::string lastUpdate;
  Clock::time_point updated;

  Bench() {
    auto library = dir.makeFolder("library");
    dir.write("data/Trumel Audio/Vorped/settings.json", Json{{"WaveformsPath", library}}.dump());
    store = std::make_unique<AppStore>(services, loop);
    store->setUpdateListener([this](const std::string& text) {
      lastUpdate = text;
      updated = Clock::now();
    });
    loop.runUntilIdle();
  }

  Json snapshot() const { return Json::parse(store->snapshotJson()); }
  void send(const char* action, const Json& args = Json::object()) {
    store->command(action, args);
    loop.runUntilIdle();
  }

  // A new card with one waveform of kSamples samples, each from its own small WAV file.
  void makeBigCard() {
    send("createNewCard");
    auto cardId = snapshot()["selectedCard"]["id"];
    send("newWaveform", {{"cardId", cardId}});
    auto waveformId = snapshot()["selectedCard"]["waveforms"][0]["id"];
    std::vector<std::uint8_t> wav = {'R', 'I', 'F',  'F',  0xE4, 0x03, 0,    0,    'W',  'A', 'V',
                                     'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,   0,
                                     1,   0,   0x44, 0xAC, 0,    0,    0x88, 0x58, 1,    0,   2,
                                     0,   16,  0,    'd',  'a',  't',  'a',  0xC0, 0x03, 0,   0};
    wav.resize(wav.size() + 960, 7);
    auto path = dir.write("tone.wav", wav);
    for (int i = 0; i < kSamples; ++i) {
      services.answerOpen(std::vector<std::string>{path});
      send("loadSample", {{"cardId", cardId}, {"waveformId", waveformId}});
    }
  }

  double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
  }

  void run() {
    makeBigCard();
    auto snap = snapshot();
    auto& samples = snap["selectedCard"]["waveforms"][0]["samples"];
    std::printf("card of %zu samples\n", samples.size());
    auto sampleId = samples[500]["id"];

    std::vector<double> editMs, baselineMs;
    for (int i = 0; i < kEdits; ++i) {
      auto start = Clock::now();
      store->command("setSampleKey", {{"index", 500}, {"sampleId", sampleId}, {"value", 40 + i % 20}});
      loop.runUntilIdle();
      editMs.push_back(std::chrono::duration<double, std::milli>(updated - start).count());

      auto parsed = Json::parse(lastUpdate);
      auto baselineStart = Clock::now();
      auto text = parsed.dump();
      baselineMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - baselineStart).count());
      if (text.empty()) std::printf("?");
    }
    double median = percentile(editMs, 0.5), p95 = percentile(editMs, 0.95);
    double baseline = percentile(baselineMs, 0.5);
    std::printf("edit to update: median %.3f ms (%.2f x goal), p95 %.3f ms (%.2f x goal); goal %.1f ms: %s\n",
                median, median / kGoalMs, p95, p95 / kGoalMs, kGoalMs, p95 <= kGoalMs ? "met" : "MISSED");
    std::printf(
        "baseline, nlohmann-json serialising the same snapshot: median %.3f ms (edit / baseline %.2f)\n",
        baseline, median / baseline);
    std::size_t oneCard = lastUpdate.size();

    // Nine more cards of the same size, opened from copies of this card's project.
    auto project = dir.file("big.vorpaudioproj");
    services.answerSave(project);
    send("saveCard");
    for (int i = 0; i < 9; ++i) {
      auto copy = dir.file("big" + std::to_string(i) + ".vorpaudioproj");
      std::filesystem::copy_file(project, copy);
      services.answerOpen(std::vector<std::string>{copy});
      send("openCard");
    }
    send("selectCard", {{"index", 0}, {"cardId", snapshot()["cards"][0]["id"]}});
    std::vector<double> tenCardsMs;
    for (int i = 0; i < kEdits / 4; ++i) {
      auto start = Clock::now();
      store->command("setSampleKey", {{"index", 500}, {"sampleId", sampleId}, {"value", 40 + i % 20}});
      loop.runUntilIdle();
      tenCardsMs.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
    }
    std::printf("edit to update with 10 open cards: median %.3f ms, p95 %.3f ms\n",
                percentile(tenCardsMs, 0.5), percentile(tenCardsMs, 0.95));
    std::printf("update size: %zu bytes with 1 open card, %zu bytes with %zu open cards (%.3f x)\n", oneCard,
                lastUpdate.size(), snapshot()["cards"].size(),
                static_cast<double>(lastUpdate.size()) / oneCard);
  }
};

}  // namespace
}  // namespace vorp

int main() {
  vorp::Bench bench;
  bench.run();
}
