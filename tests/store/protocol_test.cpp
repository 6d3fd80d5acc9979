// The protocol itself: selection with stale or missing ids, one update per loop turn, refused and unknown
// commands, and the snapshot's shape.
#include "store/store_fixture.h"

namespace vorp {
namespace {

class ProtocolTest : public StoreTest {
 protected:
  void SetUp() override {
    writeStandardSettings();
    start();
    updates.clear();
  }
};

TEST_F(ProtocolTest, ACommandsChangesBeforeItsFirstWaitArriveAsOneUpdate) {
  send("createNewCard");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]["cards"].size(), 1u);
  EXPECT_EQ(updates[0]["selectedCardIndex"], 0);
  auto revision = updates[0]["revision"].get<int>();

  // Several commands in one turn: still one update, with a newer revision.
  store->command("setCardName", {{"cardId", selectedCardId()}, {"name", "A"}});
  store->command("setCardName", {{"cardId", selectedCardId()}, {"name", "AB"}});
  settle();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1]["cards"][0]["name"], "AB");
  EXPECT_GT(updates[1]["revision"].get<int>(), revision);
}

TEST_F(ProtocolTest, CommandsOnObjectsThatMovedChangeNothing) {
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  send("newWaveform", {{"cardId", selectedCardId()}});
  auto card = selectedCardId();
  auto first = waveformId(0);
  auto before = store->snapshotJson();
  updates.clear();

  const std::vector<std::pair<const char*, Json>> stale = {
      {"selectCard", {{"index", 0}, {"cardId", card + 50}}},
      {"selectCard", {{"index", 3}, {"cardId", card}}},
      {"selectCard", {{"index", 0}}},
      {"closeCard", {{"index", 0}, {"cardId", first}}},
      {"setCardName", {{"cardId", first}, {"name", "x"}}},
      {"setCardName", {{"cardId", card}}},
      {"renameWaveform", {{"index", 1}, {"waveformId", first}, {"name", "x"}}},
      {"deleteWaveform", {{"index", -2}, {"waveformId", first}}},
      {"moveWaveform", {{"from", 0}, {"waveformId", first}, {"to", 2}}},
      {"deleteSample", {{"index", 0}, {"sampleId", 1}}},
      {"setSampleEnd", {{"index", 0}, {"sampleId", 1}, {"value", 3}}},
      {"loadSample", {{"cardId", card}, {"waveformId", first}}},  // waveform 1 is the selected one
      {"selectWaveform", {{"index", 0}, {"waveformId", "12"}}},
  };
  for (const auto& [action, args] : stale) {
    store->command(action, args);
    settle();
    EXPECT_EQ(store->snapshotJson(), before) << action << " " << args;
  }
  EXPECT_TRUE(updates.empty());
  EXPECT_TRUE(services.calls().empty());
  EXPECT_TRUE(logged("store|renameWaveform ignored: the waveform at index 1 is not waveform"));
  EXPECT_TRUE(logged("store|selectCard ignored: no card at index 3"));
}

TEST_F(ProtocolTest, UnknownCommandsAreLogged) {
  send("formatDisk", {{"really", true}});
  EXPECT_TRUE(logged("store|formatDisk is not a command"));
  EXPECT_TRUE(updates.empty());
}

TEST_F(ProtocolTest, SelectingAWaveformSelectsItsFirstSampleOrNone) {
  makeCardWithSample("a.wav");
  send("newWaveform", {{"cardId", selectedCardId()}});
  send("selectWaveform", {{"index", 1}, {"waveformId", waveformId(1)}});
  EXPECT_EQ(snapshot()["selectedSampleIndex"], -1);
  send("selectWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  EXPECT_EQ(snapshot()["selectedSampleIndex"], 0);
}

TEST_F(ProtocolTest, TheWaveformIndexCarriesOverToAnotherCard) {
  send("createNewCard");
  for (int i = 0; i < 4; ++i) send("newWaveform", {{"cardId", selectedCardId()}});
  send("selectWaveform", {{"index", 3}, {"waveformId", waveformId(3)}});
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  send("newWaveform", {{"cardId", selectedCardId()}});
  auto second = selectedCardId();
  send("selectCard", {{"index", 0}, {"cardId", snapshot()["cards"][0]["id"]}});
  send("selectWaveform", {{"index", 3}, {"waveformId", waveformId(3)}});
  send("selectCard", {{"index", 1}, {"cardId", second}});
  auto snap = snapshot();
  EXPECT_EQ(snap["selectedWaveformIndex"], 3);
  EXPECT_EQ(snap["selectedCard"]["waveforms"].size(), 2u);
}

TEST_F(ProtocolTest, SnapshotSendsOtherCardsAsTabSummariesOnly) {
  makeCardWithSample("a.wav");
  send("createNewCard");
  auto snap = snapshot();
  EXPECT_EQ(snap["cards"].size(), 2u);
  EXPECT_TRUE(snap["selectedCard"]["waveforms"].empty());
  EXPECT_EQ(snap["cards"][0].size(), 8u);
  send("selectCard", {{"index", -1}});
  EXPECT_TRUE(snapshot()["selectedCard"].is_null());
  EXPECT_EQ(snapshot()["importWaveformsState"], "idle");
}

TEST_F(ProtocolTest, IdsAreNeverReused) {
  makeCardWithSample("a.wav");
  std::set<std::uint64_t> seen{selectedCardId(), waveformId(0), sampleId(0)};
  services.answerYesNo(false);
  send("closeCard", {{"index", 0}, {"cardId", selectedCardId()}});
  ASSERT_TRUE(snapshot()["cards"].empty());
  makeCardWithSample("a.wav");
  EXPECT_TRUE(seen.insert(selectedCardId()).second);
  EXPECT_TRUE(seen.insert(waveformId(0)).second);
  EXPECT_TRUE(seen.insert(sampleId(0)).second);
}

}  // namespace
}  // namespace vorp
