// Sample commands through the protocol: loading audio files (also while the selection changes), the setters
// with their position limits, the top-key order and deleting samples.
#include "store/key_guess.h"
#include "store/store_fixture.h"

namespace vorp {
namespace {

// Every test in this suite starts with the standard settings written and the store started, so
// commands that need the library folder are accepted.
class SampleTest : public StoreTest {
 protected:
  void SetUp() override {
    writeStandardSettings();
    start();
  }
  // Addresses the sample both by index and by the id read from the snapshot at that index before
  // sending, so both always name the sample currently there.
  void set(const char* action, std::size_t index, double value) {
    send(action, {{"index", index}, {"sampleId", sampleId(index)}, {"value", value}});
  }
  void loadInto(std::size_t waveform, const std::string& path) {
    // The dialog answer is scripted before sending, because loadSample asks the open dialog for
    // its file during the command.
    services.answerOpen(std::vector<std::string>{path});
    send("loadSample", {{"cardId", selectedCardId()}, {"waveformId", waveformId(waveform)}});
  }
  Json samples() const {
    auto snap = snapshot();
    // Reads the samples of the waveform at selectedWaveformIndex in the selected card.
    return snap["selectedCard"]["waveforms"][snap["selectedWaveformIndex"].get<int>()]["samples"];
  }
};

// The name drops the extension and the key comes from the same path guess the store uses, with the
// top key starting equal to it. end and loopEnd start at the frame count (120 here), 44100 is
// wavFile's default rate, and the first recorded call is the open dialog with its audio filter.
TEST_F(SampleTest, ALoadedSampleTakesItsNameKeyFramesAndSource) {
  makeCardWithSample("Piano_A3.wav", 120);
  auto sample = selectedSample();
  auto path = dir.file("Piano_A3.wav");
  EXPECT_EQ(sample["name"], "Piano_A3");
  EXPECT_EQ(sample["key"], guessKeyFromPath(path));
  EXPECT_EQ(sample["highKey"], sample["key"]);
  EXPECT_EQ(sample["frameCount"], 120);
  EXPECT_EQ(sample["end"], 120);
  EXPECT_EQ(sample["loopEnd"], 120);
  EXPECT_EQ(sample["rate"], 44100);
  EXPECT_EQ(sample["sourceLabel"], "Piano_A3");
  EXPECT_EQ(services.calls()[0].open.filters, (std::vector<FileFilter>{{"Audio files", {"wav", "flac"}}}));
  EXPECT_TRUE(snapshot()["cards"][0]["isModified"]);
}

// The first sample gets top key 100, then the 20-frame one gets 10. Samples are ordered by top
// key, so the 20-frame sample moves to index 0 and stays selected.
TEST_F(SampleTest, ALowerSecondSampleIsSortedFirstAndSelected) {
  auto high = dir.write("high.wav", wavFile(std::vector<std::int16_t>(10, 1)));
  auto low = dir.write("low.wav", wavFile(std::vector<std::int16_t>(20, 1)));
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  loadInto(0, high);
  set("setSampleHighKey", 0, 100);
  loadInto(0, low);
  set("setSampleHighKey", snapshot()["selectedSampleIndex"], 10);
  EXPECT_EQ(snapshot()["selectedSampleIndex"], 0);
  EXPECT_EQ(selectedSample()["frameCount"], 20);
}

TEST_F(SampleTest, AnUndecodableFileIsShownAndAddsNothing) {
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  loadInto(0, dir.write("bad.wav", "RIFF"));
  auto shown = boxes();
  // There are two calls: the open dialog at [0] and the error message at [1].
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error loading audio file: Error: ")) << shown[1];
  EXPECT_TRUE(samples().empty());
}

// The read is held while a second card is created and selected. Once released, the sample lands in
// the waveform that was selected when loading began, not in the newly selected one.
TEST_F(SampleTest, ASlowDecodeLandsInTheWaveformSelectedWhenItStarted) {
  auto path = dir.write("slow.wav", wavFile(std::vector<std::int16_t>(30, 5)));
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  auto first = snapshot()["cards"][0]["id"];
  services.holdReadsOf(path);
  loadInto(0, path);
  send("createNewCard");  // switches tabs while the file is read
  send("newWaveform", {{"cardId", selectedCardId()}});
  services.releaseHeldReads();
  settle();

  auto snap = snapshot();
  // The new card's waveform stays empty, so no sample is selected (-1).
  EXPECT_TRUE(snap["selectedCard"]["waveforms"][0]["samples"].empty());
  EXPECT_EQ(snap["selectedSampleIndex"], -1);
  // The tab summary of the card that got the sample follows it: its waveform is no longer empty.
  EXPECT_FALSE(snap["cards"][0]["hasErrors"]);
  EXPECT_TRUE(snap["cards"][1]["hasErrors"]);
  // Selecting the first card and its waveform again is needed to read that card's samples.
  send("selectCard", {{"index", 0}, {"cardId", first}});
  send("selectWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  ASSERT_EQ(samples().size(), 1u);
  EXPECT_EQ(samples()[0]["frameCount"], 30);
  EXPECT_TRUE(snapshot()["cards"][0]["isModified"]);
}

// Deleting the target waveform while its file is held makes the finished read end in this message
// instead of adding a sample.
TEST_F(SampleTest, ASlowDecodeForADeletedWaveformSaysSo) {
  auto path = dir.write("slow.wav", wavFile(std::vector<std::int16_t>(30, 5)));
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  services.holdReadsOf(path);
  loadInto(0, path);
  send("deleteWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  services.releaseHeldReads();
  settle();
  EXPECT_EQ(boxes().back(),
            "showMessage: Error loading audio file: Error: The waveform for this sample was closed or "
            "deleted while the "
            "file was read (Error, error)");
}

// Each case holds the setter action, the snapshot field it writes, the value sent and the value
// expected to be stored.
struct PositionCase {
  const char* action;
  const char* field;
  double value;
  double stored;
};

class SamplePositions : public SampleTest, public ::testing::WithParamInterface<PositionCase> {};

// Every case runs on a fresh 100-frame sample at index 0.
TEST_P(SamplePositions, AreWholeFramesWithinTheirRange) {
  makeCardWithSample("Piano.wav", 100);
  set(GetParam().action, 0, GetParam().value);
  EXPECT_EQ(selectedSample()[GetParam().field], GetParam().stored);
  EXPECT_TRUE(snapshot()["cards"][0]["isModified"]);
}

// On a 100-frame sample, end and loopEnd are held to 0..100 and start and loopStart to 0..99,
// while 40.6 rounds to 41. The key, detune, loop mode and volume cases store the value as sent.
INSTANTIATE_TEST_SUITE_P(Setters, SamplePositions,
                         ::testing::Values(PositionCase{"setSampleEnd", "end", 500, 100},
                                           PositionCase{"setSampleEnd", "end", -5, 0},
                                           PositionCase{"setSampleEnd", "end", 100, 100},
                                           PositionCase{"setSampleEnd", "end", 40.6, 41},
                                           PositionCase{"setSampleLoopEnd", "loopEnd", 101, 100},
                                           PositionCase{"setSampleStart", "start", 100, 99},
                                           PositionCase{"setSampleStart", "start", -1, 0},
                                           PositionCase{"setSampleLoopStart", "loopStart", 250, 99},
                                           PositionCase{"setSampleKey", "key", 64, 64},
                                           PositionCase{"setSampleDetune", "detune", -12, -12},
                                           PositionCase{"setSampleLoopMode", "loopMode", 2, 2},
                                           PositionCase{"setSampleVolume", "volume", 200, 200}));

// Top keys 30 and 50 fix the order. Raising the selected index-0 sample to 70 moves it past 50, so
// it becomes index 1 and stays selected by id. The low keys follow the order: 0 for the first
// sample and 51, one above the first sample's top key of 50, for the second.
TEST_F(SampleTest, RaisingATopKeyPastAnotherKeepsTheSameSampleSelected) {
  makeCardWithSample("a.wav", 10);
  loadInto(0, dir.write("b.wav", wavFile(std::vector<std::int16_t>(20, 1))));
  set("setSampleHighKey", 0, 30);
  set("setSampleHighKey", 1, 50);
  send("selectSample", {{"index", 0}, {"sampleId", sampleId(0)}});
  auto moving = sampleId(0);
  set("setSampleHighKey", 0, 70);
  EXPECT_EQ(snapshot()["selectedSampleIndex"], 1);
  EXPECT_EQ(selectedSample()["id"], moving);
  auto samples = snapshot()["selectedCard"]["waveforms"][0]["samples"];
  EXPECT_EQ((Json{samples[0]["lowKey"], samples[1]["lowKey"]}), (Json{0, 51}));
}

// Deleting the only sample leaves selectedSampleIndex at 0 with nothing there, so selectedSample()
// reads null.
TEST_F(SampleTest, DeletingTheSelectedLastSampleLeavesNoneSelected) {
  makeCardWithSample("a.wav", 10);
  send("deleteSample", {{"index", 0}, {"sampleId", sampleId(0)}});
  EXPECT_TRUE(samples().empty());
  EXPECT_EQ(snapshot()["selectedSampleIndex"], 0);
  EXPECT_TRUE(selectedSample().is_null());
}

TEST_F(SampleTest, SamplesOutlineIsServedByColumn) {
  std::vector<std::int16_t> frames{-5, 3, 7, -2, 0, 9, -8, 4, 1, 2};
  auto path = dir.write("shape.wav", wavFile(frames));
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  loadInto(0, path);
  auto id = sampleId(0);
  // Each column holds a min and a max. Width 3 over 10 frames gives frames 0-2 (-5, 7), 3-5 (-2,
  // 9) and 6-9 (-8, 4).
  auto answer = Json::parse(*store->query("sampleColumns", {{"sampleId", id}, {"width", 3}}));
  // Columns cover frames 0-2, 3-5 and 6-9.
  EXPECT_EQ(answer, (Json{{"sampleId", id}, {"frameCount", 10}, {"columns", {-5, 7, -2, 9, -8, 4}}}));
  // A width of 20, above the 10 frames, still yields 40 values, beginning with -5 and ending with
  // 2.
  auto wide = Json::parse(*store->query("sampleColumns", {{"sampleId", id}, {"width", 20}}));
  EXPECT_EQ(wide["columns"].size(), 40u);
  EXPECT_EQ(wide["columns"][0], -5);
  EXPECT_EQ(wide["columns"][39], 2);
  // An unknown id answers the text null, while a zero width or an unknown query gets no answer at
  // all.
  EXPECT_EQ(store->query("sampleColumns", {{"sampleId", id + 100}, {"width", 3}}), "null");
  EXPECT_EQ(store->query("sampleColumns", {{"sampleId", id}, {"width", 0}}), std::nullopt);
  EXPECT_EQ(store->query("somethingElse", Json::object()), std::nullopt);
}

}  // namespace
}  // namespace vorp
