// Waveform commands through the protocol: importing from a multisample file with its dialog states, and
// adding, renaming, moving and deleting waveforms with their marks and selection.
#include "store/store_fixture.h"

namespace vorp {
namespace {

// Every test starts from a started store with one new, selected card that has no waveforms.
class WaveformTest : public StoreTest {
 protected:
  void SetUp() override {
    writeStandardSettings();
    start();
    send("createNewCard");
  }
  void addWaveform() { send("newWaveform", {{"cardId", selectedCardId()}}); }
  // Reads the selected card's entry in cards, where isModified is kept, rather than selectedCard.
  Json card() const { return snapshot()["cards"][snapshot()["selectedCardIndex"].get<int>()]; }
  std::vector<std::string> waveformNames() const {
    std::vector<std::string> names;
    auto snap = snapshot();
    for (const auto& waveform : snap["selectedCard"]["waveforms"]) names.push_back(waveform["name"]);
    return names;
  }
  // An SFZ file of two regions from one WAV file.
  std::string writeSfz() {
    // Both regions point at the same 50-frame file, and loading yields one waveform holding two
    // samples.
    dir.write("kit/low.wav", wavFile(std::vector<std::int16_t>(50, 10)));
    return dir.write("kit/kit.sfz",
                     "<region> sample=low.wav pitch_keycenter=48 hikey=59\n"
                     "<region> sample=low.wav pitch_keycenter=60 hikey=72\n");
  }
  // The frames of each sample of the selected waveform as the page reads them: one column per frame.
  std::vector<Json> selectedWaveformFrames() const {
    std::vector<Json> frames;
    auto snap = snapshot();
    auto index = snap["selectedWaveformIndex"].get<int>();
    for (const auto& sample : snap["selectedCard"]["waveforms"][index]["samples"]) {
      // Asking for as many columns as there are frames gives one min/max pair per frame. value()
      // throws if the query gives no answer, which fails the test.
      auto answer =
          store->query("sampleColumns", {{"sampleId", sample["id"]}, {"width", sample["frameCount"]}});
      frames.push_back(Json::parse(answer.value())["columns"]);
    }
    return frames;
  }
  // Answers the open dialog with the SFZ file and sends loadWaveform; on success the store ends in
  // its selection state.
  void loadSfz() {
    services.answerOpen(std::vector<std::string>{writeSfz()});
    send("loadWaveform", {{"cardId", selectedCardId()}});
  }
};

// A waveform renamed Mine exists first. Importing the single loaded waveform appends it under the
// file's name (kit), clears the loaded list, returns the state to idle and selects the card's
// first waveform.
TEST_F(WaveformTest, ImportingAddsTheTickedWaveformsAndSelectsTheFirstOfTheCard) {
  addWaveform();
  send("renameWaveform", {{"index", 0}, {"waveformId", waveformId(0)}, {"name", "Mine"}});
  loadSfz();
  auto snap = snapshot();
  ASSERT_EQ(snap["importWaveformsState"], "selection") << ::testing::PrintToString(boxes());
  ASSERT_EQ(snap["loadedWaveforms"].size(), 1u);
  EXPECT_EQ(snap["loadedWaveforms"][0]["sampleCount"], 2);
  EXPECT_EQ(services.calls()[0].open.filters,
            (std::vector<FileFilter>{{"Multisample files", {"sfz", "sf2"}}}));

  send("importLoadedWaveforms", {{"indexes", {0}}});
  snap = snapshot();
  EXPECT_EQ(snap["importWaveformsState"], "idle");
  EXPECT_TRUE(snap["loadedWaveforms"].is_null());
  EXPECT_EQ(waveformNames(), (std::vector<std::string>{"Mine", "kit"}));
  EXPECT_EQ(snap["selectedWaveformIndex"], 0);
  EXPECT_EQ(snap["selectedSampleIndex"], -1);  // "Mine" has no samples
  EXPECT_TRUE(card()["isModified"]);
}

// Two WAV files at different rates, one reached through a path containing ../, are imported,
// saved, closed and reopened. The reopened samples must give back the same frames, and reopening
// must ask only for the open dialog.
TEST_F(WaveformTest, AnImportedSfzWaveformReopensFromItsProjectWithTheSameFrames) {
  std::vector<std::int16_t> low(50);
  std::vector<std::int16_t> high(70);
  // Ramps make each frame distinct, so any shift or mix-up of frames changes the columns: low runs
  // -200, -190, ... and high runs 1000, 987, ...
  for (std::size_t i = 0; i < low.size(); ++i) low[i] = static_cast<std::int16_t>(i * 10) - 200;
  for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<std::int16_t>(1000 - i * 13);
  dir.write("kit/low.wav", wavFile(low, 22050));
  dir.write("kit/samples/high.wav", wavFile(high, 48000));
  auto sfz = dir.write("kit/kit.sfz",
                       "<region> sample=low.wav pitch_keycenter=48 hikey=59\n"
                       "<region> sample=samples/../samples/high.wav pitch_keycenter=60 hikey=72\n");
  services.answerOpen(std::vector<std::string>{sfz});
  send("loadWaveform", {{"cardId", selectedCardId()}});
  send("importLoadedWaveforms", {{"indexes", {0}}});
  auto imported = selectedWaveformFrames();
  ASSERT_EQ(imported.size(), 2u);

  auto project = dir.file("kit.vorpaudioproj");
  services.answerSave(project);
  send("saveCard");
  send("closeCard", {{"index", 0}, {"cardId", selectedCardId()}});
  ASSERT_TRUE(snapshot()["cards"].empty());
  // Clearing the calls makes boxes() show only what reopening asks for.
  services.clearCalls();
  services.answerOpen(std::vector<std::string>{project});
  send("openCard");
  EXPECT_EQ(boxes(), std::vector<std::string>{"openFileDialog"});
  EXPECT_EQ(selectedWaveformFrames(), imported);
  EXPECT_EQ(selectedSample()["sourceLabel"], "low");
}

// The command is sent without settling. The loop runs only until an update shows the importing
// state, at which point the card has no waveforms yet; the rest of the import happens on settle().
TEST_F(WaveformTest, TheImportingViewShowsBeforeTheWaveformsAreAdded) {
  loadSfz();
  store->command("importLoadedWaveforms", {{"indexes", {0}}});
  loop.runUntil([&] { return !updates.empty() && updates.back()["importWaveformsState"] == "importing"; });
  EXPECT_TRUE(snapshot()["selectedCard"]["waveforms"].empty());
  settle();
  EXPECT_EQ(waveformNames().size(), 1u);
}

// Cancelling right after the import command, before the loop runs, adds no waveform. Loading the
// file had already marked the card, and the mark stays.
TEST_F(WaveformTest, CancelBeforeTheTimerFiresAddsNothingYetTheCardStaysMarked) {
  loadSfz();
  EXPECT_TRUE(card()["isModified"]);
  store->command("importLoadedWaveforms", {{"indexes", {0}}});
  store->command("cancelImportWaveforms", Json::object());
  settle();
  EXPECT_TRUE(waveformNames().empty());
  EXPECT_EQ(snapshot()["importWaveformsState"], "idle");
  EXPECT_TRUE(card()["isModified"]);
}

// A text file read as SFZ fails: after the open dialog there is one error box, the state stays
// idle and the card stays unmarked.
TEST_F(WaveformTest, AFileOfAnotherKindShowsTheSfzErrorAndMarksNothing) {
  services.answerOpen(std::vector<std::string>{dir.write("notes.txt", "hello")});
  send("loadWaveform", {{"cardId", selectedCardId()}});
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error loading sfz file: ")) << shown[1];
  EXPECT_EQ(snapshot()["importWaveformsState"], "idle");
  EXPECT_FALSE(card()["isModified"]);
}

// Index 5 is past the single loaded waveform, so the whole command is refused and logged, and the
// selection state remains.
TEST_F(WaveformTest, ImportIndexesOutsideTheLoadedListAreRefused) {
  loadSfz();
  send("importLoadedWaveforms", {{"indexes", {0, 5}}});
  EXPECT_EQ(snapshot()["importWaveformsState"], "selection");
  EXPECT_TRUE(logged("store|importLoadedWaveforms ignored: no loaded waveform at index 5"));
}

// Each new waveform gets the default name, and the latest one becomes selected.
TEST_F(WaveformTest, NewWaveformIsSelectedAndMarksTheCard) {
  addWaveform();
  addWaveform();
  auto snap = snapshot();
  EXPECT_EQ(waveformNames(), (std::vector<std::string>{"New Waveform", "New Waveform"}));
  EXPECT_EQ(snap["selectedWaveformIndex"], 1);
  EXPECT_TRUE(card()["isModified"]);
}

// Saving clears the mark. After deselecting with -1, a move from 0 to 0 selects the waveform but
// changes no order, so the card stays unmarked.
TEST_F(WaveformTest, MovingToTheSameIndexSelectsWithoutMarking) {
  addWaveform();
  services.answerSave(dir.file("card.vorpaudioproj"));
  send("saveCard");
  ASSERT_FALSE(card()["isModified"]);
  send("selectWaveform", {{"index", -1}});
  send("moveWaveform", {{"from", 0}, {"waveformId", waveformId(0)}, {"to", 0}});
  EXPECT_EQ(snapshot()["selectedWaveformIndex"], 0);
  EXPECT_FALSE(card()["isModified"]);
}

// Moving A from 0 to 2 shifts B and C down, and the selection follows A to index 2.
TEST_F(WaveformTest, MovingReordersAndFollowsTheWaveform) {
  for (int i = 0; i < 3; ++i) addWaveform();
  for (int i = 0; i < 3; ++i)
    send("renameWaveform", {{"index", i}, {"waveformId", waveformId(i)}, {"name", std::string(1, 'A' + i)}});
  send("moveWaveform", {{"from", 0}, {"waveformId", waveformId(0)}, {"to", 2}});
  EXPECT_EQ(waveformNames(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(snapshot()["selectedWaveformIndex"], 2);
}

// Deleting the selected waveform at index 0 leaves no selection (-1), even though one waveform
// remains.
TEST_F(WaveformTest, DeletingTheSelectedFirstWaveformSelectsNone) {
  addWaveform();
  addWaveform();
  send("selectWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  send("deleteWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  EXPECT_EQ(snapshot()["selectedWaveformIndex"], -1);
  EXPECT_EQ(waveformNames().size(), 1u);
}

// An empty name is stored exactly as given.
TEST_F(WaveformTest, RenameTakesAnEmptyName) {
  addWaveform();
  send("renameWaveform", {{"index", 0}, {"waveformId", waveformId(0)}, {"name", ""}});
  EXPECT_EQ(waveformNames(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace vorp
