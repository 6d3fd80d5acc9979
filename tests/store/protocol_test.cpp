// The protocol itself: selection with stale or missing ids, one update per loop turn, what an update carries,
// refused and unknown commands, and the snapshot's shape. (Every update of every store test is also checked
// against the whole snapshot by the fixture.)
#include "store/store_fixture.h"

namespace vorp {
namespace {

class ProtocolTest : public StoreTest {
 protected:
  // updates is cleared after start, so each test sees only the updates from its own commands.
  void SetUp() override {
    writeStandardSettings();
    start();
    updates.clear();
  }

  // A card whose one waveform holds samples with these top keys, in this order.
  void makeCardWithTopKeys(const std::vector<int>& topKeys) {
    makeCardWithSample("first.wav");
    auto path = dir.file("first.wav");
    // makeCardWithSample gives the first sample, and each further load of the same file adds one
    // more.
    for (std::size_t i = 1; i < topKeys.size(); ++i) {
      services.answerOpen(std::vector<std::string>{path});
      send("loadSample", {{"cardId", selectedCardId()}, {"waveformId", waveformId(0)}});
    }
    // All at 127 first (each goes last, behind the others), then from the first one up: each new top key
    // lies between the ones set and the rest.
    for (std::size_t i = 0; i < topKeys.size(); ++i) set("setSampleHighKey", 0, 127);
    for (std::size_t i = 0; i < topKeys.size(); ++i) set("setSampleHighKey", i, topKeys[i]);
    ASSERT_EQ(topKeysShown(), topKeys);
  }
  void set(const char* action, std::size_t index, double value) {
    send(action, {{"index", index}, {"sampleId", sampleId(index)}, {"value", value}});
  }
  // Top keys of the selected card's first waveform, in list order.
  std::vector<int> topKeysShown() const {
    std::vector<int> keys;
    auto samples = snapshot()["selectedCard"]["waveforms"][0]["samples"];
    for (const auto& sample : samples) keys.push_back(sample["highKey"]);
    return keys;
  }
  // The sample list change of the selected card's first waveform in the last update.
  Json sampleChange() const {
    // sentUpdates keeps updates as sent, with their list changes, so a change's splices and items
    // can be read.
    const auto& waveforms = sentUpdates.back().at("selectedCard").at("waveforms");
    // An edit of one sample changes exactly one waveform entry.
    EXPECT_EQ(waveforms.at("items").size(), 1u);
    return waveforms.at("items")[0][1].at("samples");
  }
  // The index of each item entry; empty when the change carries no items.
  static std::vector<std::uint64_t> itemIndexes(const Json& change) {
    std::vector<std::uint64_t> indexes;
    for (const auto& item : change.value("items", Json::array())) indexes.push_back(item[0]);
    return indexes;
  }
};

// One command gives one update. Two commands sent in the same turn, before a settle, also give one
// update, carrying the last name and a later revision.
TEST_F(ProtocolTest, ACommandsChangesBeforeItsFirstWaitArriveAsOneUpdate) {
  send("createNewCard");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]["cards"].size(), 1u);
  EXPECT_EQ(updates[0]["selectedCardIndex"], 0);
  auto revision = updates[0]["revision"].get<int>();

  // Several commands in one turn: still one update, with a newer revision.
  auto card = selectedCardId();
  store->command("setCardName", {{"cardId", card}, {"name", "A"}});
  store->command("setCardName", {{"cardId", card}, {"name", "AB"}});
  settle();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1]["cards"][0]["name"], "AB");
  EXPECT_GT(updates[1]["revision"].get<int>(), revision);
}

TEST_F(ProtocolTest, AnEditSendsTheSampleItSetAndNothingElseOfTheCard) {
  // Run for 3 and 40 samples, to show the change is the same size whatever the list's length: one
  // item and no splices.
  for (std::size_t count : {3, 40}) {
    makeCardWithTopKeys(std::vector<int>(count, 60));
    auto edited = sampleId(1);
    set("setSampleDetune", 1, 5);
    const auto& update = sentUpdates.back();
    auto change = sampleChange();
    EXPECT_EQ(change["length"], count);
    EXPECT_FALSE(change.contains("splices"));
    ASSERT_EQ(itemIndexes(change), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(change["items"][0][1]["id"], edited);
    EXPECT_EQ(change["items"][0][1]["detune"], 5);
    // The card was modified before; only the selection's revision moved on.
    EXPECT_FALSE(update.contains("cards"));
    EXPECT_FALSE(update.contains("library"));
    // With no other member changed, the revision steps by exactly one over the base.
    EXPECT_EQ(update["revision"].get<int>(), update["base"].get<int>() + 1);
  }
}

// Raising the first top key from 10 to 35 sorts it after 20 and 30. The splices remove it at 0 and
// put its id back at 2, and the object is reused from the removal.
TEST_F(ProtocolTest, ANewTopKeySendsTheMoveAndTheZonesThatChanged) {
  makeCardWithTopKeys({10, 20, 30, 40});
  auto moving = sampleId(0);
  set("setSampleHighKey", 0, 35);
  ASSERT_EQ(topKeysShown(), (std::vector<int>{20, 30, 35, 40}));
  auto change = sampleChange();
  EXPECT_EQ(change["splices"], (Json{{0, 1}, {2, 0, moving}}));
  // The moved sample, the one that now starts at key 0, and the one after the moved sample; the sample of
  // top key 30 still starts at 21.
  EXPECT_EQ(itemIndexes(change), (std::vector<std::uint64_t>{0, 2, 3}));
  // The sample with top key 40 now starts one above the moved sample's 35.
  EXPECT_EQ(change["items"][2][1]["lowKey"], 36);

  auto last = sampleId(3);
  // Removing the last sample changes no other zone, so the change has a splice and no items.
  send("deleteSample", {{"index", 3}, {"sampleId", last}});
  change = sampleChange();
  EXPECT_EQ(change["splices"], (Json{{3, 1}}));
  EXPECT_FALSE(change.contains("items"));
}

// The 30th new card is an append at index 29 with one item, the new tab. The close of index 9
// sends only the new length and a one-place removal.
TEST_F(ProtocolTest, OpeningAndClosingCardsSendsTheirTabsOnly) {
  for (int i = 0; i < 30; ++i) send("createNewCard");
  auto update = sentUpdates.back();
  EXPECT_EQ(update["cards"]["length"], 30);
  EXPECT_EQ(update["cards"]["splices"], (Json{{29, 0, selectedCardId()}}));
  EXPECT_EQ(update["cards"]["items"].size(), 1u);

  auto tenth = snapshot()["cards"][9]["id"];
  send("closeCard", {{"index", 9}, {"cardId", tenth}});
  update = sentUpdates.back();
  EXPECT_EQ(update["cards"], (Json{{"length", 29}, {"splices", {{9, 1}}}}));
}

// Selecting another card sends it whole, equal to the snapshot's selectedCard. Index -1 sends
// null, and a new card has an empty waveforms array.
TEST_F(ProtocolTest, AnotherCardIsSentWholeAndNoCardAsNull) {
  makeCardWithSample("a.wav");
  auto first = selectedCardId();
  send("createNewCard");
  send("selectCard", {{"index", 0}, {"cardId", first}});
  EXPECT_EQ(sentUpdates.back()["selectedCard"], snapshot()["selectedCard"]);
  send("selectCard", {{"index", -1}});
  EXPECT_TRUE(sentUpdates.back()["selectedCard"].is_null());
  send("selectCard", {{"index", 1}, {"cardId", snapshot()["cards"][1]["id"]}});
  EXPECT_EQ(sentUpdates.back()["selectedCard"]["waveforms"], Json::array());
}

// A snapshot taken while a command's update is pending sends that update first, so the snapshot
// carries its revision. A settle afterwards sends nothing more, and the next update builds on the
// snapshot's revision.
TEST_F(ProtocolTest, ASnapshotSendsThePendingUpdateFirst) {
  send("createNewCard");
  store->command("setCardName", {{"cardId", selectedCardId()}, {"name", "Z"}});
  auto sent = sentUpdates.size();
  auto snap = snapshot();
  ASSERT_EQ(sentUpdates.size(), sent + 1);
  EXPECT_EQ(snap["revision"], sentUpdates.back()["revision"]);
  settle();
  EXPECT_EQ(sentUpdates.size(), sent + 1);
  // The next change builds on the snapshot.
  send("setCardName", {{"cardId", selectedCardId()}, {"name", "ZZ"}});
  EXPECT_EQ(sentUpdates.back()["base"], snap["revision"]);
}

// closeAndSelect stands for a click on a close icon: a close followed by a select of the same
// position, naming the closed card.
TEST_F(ProtocolTest, TheClickOnACloseIconSelectsThePositionOfTheClosedCard) {
  for (int i = 0; i < 3; ++i) send("createNewCard");
  auto ids = snapshot()["cards"];
  auto closeAndSelect = [&](int index, const Json& id) {
    send("closeCard", {{"index", index}, {"cardId", id}});
    send("selectCard", {{"index", index}, {"closedCardId", id}});
  };
  send("selectCard", {{"index", 0}, {"cardId", ids[0]["id"]}});
  // The cards are [0,1,2]; closing card 1 leaves [0,2], and index 1 now holds card 2.
  closeAndSelect(1, ids[1]["id"]);
  EXPECT_EQ(snapshot()["selectedCardIndex"], 1);
  EXPECT_EQ(selectedCardId(), ids[2]["id"]);

  // The last tab: no card is selected, and the index stays where the tab was.
  closeAndSelect(1, ids[2]["id"]);
  EXPECT_EQ(snapshot()["selectedCardIndex"], 1);
  EXPECT_TRUE(snapshot()["selectedCard"].is_null());

  // A card still open elsewhere, or a position past the tab after the last, is refused.
  send("selectCard", {{"index", 1}, {"closedCardId", ids[0]["id"]}});
  // With one tab left, index 1 is the place after the last tab, and index 2 lies past it.
  send("selectCard", {{"index", 2}, {"closedCardId", ids[1]["id"]}});
  EXPECT_EQ(snapshot()["selectedCardIndex"], 1);
  EXPECT_TRUE(logged("store|selectCard ignored: the closed card is open at another index"));
  EXPECT_TRUE(logged("store|selectCard ignored: no tab at index 2"));
}

TEST_F(ProtocolTest, CommandsOnObjectsThatMovedChangeNothing) {
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  send("newWaveform", {{"cardId", selectedCardId()}});
  auto card = selectedCardId();
  auto first = waveformId(0);
  auto before = store->snapshotJson();
  updates.clear();

  // Each entry names an index and an id that do not belong together, an id of the wrong kind, or
  // no id at all.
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
  // The serialized snapshot must be identical after each command. Neither an update nor a service
  // call may follow from any of them.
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

// An unknown action is only logged and produces no update.
TEST_F(ProtocolTest, UnknownCommandsAreLogged) {
  send("formatDisk", {{"really", true}});
  EXPECT_TRUE(logged("store|formatDisk is not a command"));
  EXPECT_TRUE(updates.empty());
}

// The new waveform holds no sample, so the sample index is -1; the first waveform selects its
// first sample.
TEST_F(ProtocolTest, SelectingAWaveformSelectsItsFirstSampleOrNone) {
  makeCardWithSample("a.wav");
  send("newWaveform", {{"cardId", selectedCardId()}});
  send("selectWaveform", {{"index", 1}, {"waveformId", waveformId(1)}});
  EXPECT_EQ(snapshot()["selectedSampleIndex"], -1);
  send("selectWaveform", {{"index", 0}, {"waveformId", waveformId(0)}});
  EXPECT_EQ(snapshot()["selectedSampleIndex"], 0);
}

// The selected waveform index stays 3 when the selection moves to a card that holds only two
// waveforms.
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

// The tab summary of the other card has exactly eight members. The selected new card has an empty
// waveforms list, and with no selection selectedCard is null.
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

// Answering no closes the only card, so new objects cannot be told apart by position.
// insert(...).second is true only for an id not seen before.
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
