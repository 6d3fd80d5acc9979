// Card projects through the protocol: new, open, save, save as, close (with the save kept until it
// succeeded), and the name and ID fields.
#include <filesystem>
#include <fstream>

#include "store/project_commands_fixture.h"

namespace vorp {
namespace {

// Checks the state after two new cards: both are unsaved with the default name, and the second is
// selected with no waveform selected. Save is off because nothing is modified yet, while save as
// is on.
TEST_F(ProjectTest, NewTwiceMakesTwoUnsavedCardsAndSelectsTheSecond) {
  send("createNewCard");
  send("createNewCard");
  auto snap = snapshot();
  ASSERT_EQ(snap["cards"].size(), 2u);
  for (const auto& card : snap["cards"]) {
    EXPECT_EQ(card["tabName"], "Unsaved");
    EXPECT_EQ(card["name"], "New Card");
    EXPECT_EQ(card["isModified"], false);
  }
  // "ID" is the card's own number field, counted up from 1000; "id" is the protocol's identity.
  // The test checks the two separately.
  EXPECT_EQ(snap["cards"][0]["ID"], 1000);
  EXPECT_EQ(snap["cards"][1]["ID"], 1001);
  EXPECT_NE(snap["cards"][0]["id"], snap["cards"][1]["id"]);
  EXPECT_EQ(snap["selectedCardIndex"], 1);
  EXPECT_EQ(snap["selectedWaveformIndex"], -1);
  EXPECT_FALSE(snap["canSaveSelectedCard"]);
  EXPECT_TRUE(snap["canSaveSelectedCardAs"]);
}

// Builds the store without the fixture, so no settings are written. It runs 50 commands before a
// single idle run of the loop.
TEST(NewCardIDs, AreDrawnFrom1000To65535ByDefault) {
  PlainLoop loop;
  ScriptedServices services(loop);
  AppStore store(services, loop);
  for (int i = 0; i < 50; ++i) store.command("createNewCard", Json::object());
  loop.runUntilIdle();
  auto snap = Json::parse(store.snapshotJson());
  for (const auto& card : snap["cards"]) {
    EXPECT_GE(card["ID"], 1000);
    EXPECT_LE(card["ID"], 65535);
    // ID is read as a double, so comparing it with its floor checks that it is a whole number.
    EXPECT_EQ(card["ID"].get<double>(), std::floor(card["ID"].get<double>()));
  }
}

// The project written by saveProject comes back with its file name as the tab and is unmodified.
// The first waveform and first sample are selected, and the frame count and sample name are read
// back from the file. clearCalls leaves only the open dialog in boxes().
TEST_F(ProjectTest, SavedProjectOpensAgainWithItsSampleAndFirstWaveformSelected) {
  auto path = dir.file("piano.vorpaudioproj");
  saveProject(path);
  EXPECT_TRUE(std::filesystem::exists(path));
  services.clearCalls();

  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  auto snap = snapshot();
  ASSERT_EQ(snap["cards"].size(), 1u);
  EXPECT_EQ(snap["cards"][0]["tabName"], "piano.vorpaudioproj");
  EXPECT_EQ(snap["cards"][0]["isModified"], false);
  EXPECT_EQ(snap["selectedCardIndex"], 0);
  EXPECT_EQ(snap["selectedWaveformIndex"], 0);
  EXPECT_EQ(snap["selectedSampleIndex"], 0);
  EXPECT_EQ(selectedSample()["frameCount"], 100);
  EXPECT_EQ(selectedSample()["name"], "Unnamed");
  EXPECT_FALSE(snap["isOpeningProject"]);
  EXPECT_EQ(boxes(), std::vector<std::string>{"openFileDialog"});
}

// After the reopen and a new card, the new card is selected at index 1. Opening the same path
// again adds no card, shows the info box and moves the selection back to 0.
TEST_F(ProjectTest, OpeningAnOpenProjectSelectsItsTab) {
  auto path = dir.file("piano.vorpaudioproj");
  saveProject(path);
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  send("createNewCard");
  services.clearCalls();
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{"openFileDialog", "showMessage: Card already opened (Info, info)"}));
  EXPECT_EQ(snapshot()["cards"].size(), 2u);
  EXPECT_EQ(snapshot()["selectedCardIndex"], 0);
}

// A file that is not valid JSON: the reader's syntax error reaches the message box, no card is
// added and the busy flag is cleared.
TEST_F(ProjectTest, OpeningAFileThatIsNoProjectShowsTheReadersFailure) {
  auto path = dir.write("broken.vorpaudioproj", "{not json");
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error loading card: SyntaxError: ")) << shown[1];
  EXPECT_TRUE(shown[1].ends_with("(Error, error)"));
  EXPECT_EQ(snapshot()["cards"].size(), 0u);
  EXPECT_FALSE(snapshot()["isOpeningProject"]);
  // The chosen path is remembered all the same.
  auto saved = Json::parse(std::ifstream(settingsFolder() + "/card-library-manager-settings.json"));
  EXPECT_EQ(saved["CardPath"], path);
}

// With the file read held, the flag is set both in the snapshot and in the last update, and it
// clears only after the read is released and the loop settled.
TEST_F(ProjectTest, OpenBusyFlagIsSetWhileTheProjectLoads) {
  auto path = dir.file("piano.vorpaudioproj");
  saveProject(path);
  services.holdReadsOf(path);
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  EXPECT_TRUE(snapshot()["isOpeningProject"]);
  EXPECT_TRUE(updates.back()["isOpeningProject"]);
  services.releaseHeldReads();
  settle();
  EXPECT_FALSE(snapshot()["isOpeningProject"]);
}

// A card with no project file asks for a path. The tab then takes the file's name, and the written
// file holds the card's name.
TEST_F(ProjectTest, SaveWithoutProjectFileAsksForOneAndWritesIt) {
  send("createNewCard");
  rename("Strings");
  services.answerSave(dir.file("strings.vorpaudioproj"));
  send("saveCard");
  EXPECT_EQ(boxes(), std::vector<std::string>{"saveFileDialog"});
  auto snap = snapshot();
  EXPECT_EQ(snap["cards"][0]["tabName"], "strings.vorpaudioproj");
  EXPECT_EQ(snap["cards"][0]["isModified"], false);
  auto written = Json::parse(std::ifstream(dir.file("strings.vorpaudioproj")));
  EXPECT_EQ(written["name"], "Strings");
}

// A cancelled dialog (nullopt) leaves the bullet mark on the tab, and no settings file is written.
TEST_F(ProjectTest, SaveAsCancelledChangesNothing) {
  send("createNewCard");
  rename("Strings");
  services.answerSave(std::nullopt);
  send("saveCardAs");
  auto card = snapshot()["cards"][0];
  EXPECT_EQ(card["tabName"], "Unsaved\u2022");
  EXPECT_EQ(card["isModified"], true);
  EXPECT_FALSE(std::filesystem::exists(settingsFolder() + "/card-library-manager-settings.json"));
}

// unwritablePath makes the write fail after the dialog, so the error box comes second. Both the
// card flag and the store's unsaved check stay set.
TEST_F(ProjectTest, AFailedSaveIsShownAndLeavesTheCardModified) {
  send("createNewCard");
  services.answerSave(unwritablePath());
  send("saveCardAs");
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error saving card: ")) << shown[1];
  EXPECT_TRUE(shown[1].ends_with("(Error, error)"));
  EXPECT_EQ(snapshot()["cards"][0]["isModified"], true);
  EXPECT_TRUE(store->hasUnsavedCards());
}

// With four cards and index 2 selected, closing it selects index 1, its left neighbour. Closing
// index 0 has no left neighbour, so the selection becomes -1 and two cards remain.
TEST_F(ProjectTest, ClosingPicksTheNeighbourToTheLeft) {
  for (int i = 0; i < 4; ++i) send("createNewCard");
  send("selectCard", {{"index", 2}, {"cardId", cardIdAt(2)}});
  auto left = cardIdAt(1);
  close(2);
  EXPECT_TRUE(services.calls().empty());  // not modified: no question
  EXPECT_EQ(snapshot()["selectedCardIndex"], 1);
  EXPECT_EQ(snapshot()["selectedCard"]["id"], left);
  send("selectCard", {{"index", 0}, {"cardId", cardIdAt(0)}});
  close(0);
  EXPECT_EQ(snapshot()["selectedCardIndex"], -1);
  EXPECT_EQ(snapshot()["cards"].size(), 2u);
}

// Answering no to the save question drops the card and its changes, so nothing unsaved is left.
TEST_F(ProjectTest, ClosingAModifiedCardAnsweredNoDiscardsIt) {
  send("createNewCard");
  rename("Strings");
  EXPECT_TRUE(store->hasUnsavedCards());
  services.answerYesNo(false);
  close(0);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "askYesNo: Card has unsaved changes. Do you want to save them? (Save Changes, warning)"});
  EXPECT_EQ(snapshot()["cards"].size(), 0u);
  EXPECT_FALSE(store->hasUnsavedCards());
}

// Yes, then a cancelled save dialog: the close stops and the card stays modified.
TEST_F(ProjectTest, ClosingWithYesKeepsTheCardWhenTheSaveDialogIsCancelled) {
  send("createNewCard");
  rename("Strings");
  services.answerYesNo(true);
  services.answerSave(std::nullopt);
  close(0);
  auto snap = snapshot();
  ASSERT_EQ(snap["cards"].size(), 1u);
  EXPECT_EQ(snap["cards"][0]["isModified"], true);
}

// Yes with a path: the project is written with the card's name, and only then is the card gone.
TEST_F(ProjectTest, ClosingWithYesWritesTheProjectThenCloses) {
  send("createNewCard");
  rename("Strings");
  services.answerYesNo(true);
  services.answerSave(dir.file("strings.vorpaudioproj"));
  close(0);
  EXPECT_EQ(snapshot()["cards"].size(), 0u);
  EXPECT_EQ(Json::parse(std::ifstream(dir.file("strings.vorpaudioproj")))["name"], "Strings");
}

// Three boxes: the question, the save dialog and the write's error. The card stays open and
// modified.
TEST_F(ProjectTest, ClosingWithYesKeepsTheCardWhenTheWriteFails) {
  send("createNewCard");
  rename("Strings");
  services.clearCalls();
  services.answerYesNo(true);
  services.answerSave(unwritablePath());
  close(0);
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], "saveFileDialog");
  EXPECT_TRUE(shown[2].starts_with("showMessage: Error saving card: ")) << shown[2];
  ASSERT_EQ(snapshot()["cards"].size(), 1u);
  EXPECT_EQ(snapshot()["cards"][0]["isModified"], true);
}

// `value` is what the page sends; `stored` is the ID expected after it.
struct CardIDCase {
  Json value;
  std::optional<double> stored;  // none: refused, the ID stays
};

class CardIDField : public ProjectTest, public ::testing::WithParamInterface<CardIDCase> {};

// A refused value leaves the new card's ID 1000 and the card unmodified; a stored one marks it
// modified.
TEST_P(CardIDField, StoresNumbersAndRefusesTextsThatAreNotYetNumbers) {
  send("createNewCard");
  send("setCardID", {{"cardId", selectedCardId()}, {"value", GetParam().value}});
  auto card = snapshot()["cards"][0];
  EXPECT_EQ(card["ID"].get<double>(), GetParam().stored.value_or(1000));
  EXPECT_EQ(card["isModified"], GetParam().stored.has_value());
}

// Numbers are stored as sent, and texts are trimmed and parsed, so " 77 " gives 77 and "" gives 0.
// Partial texts such as "-" and "1e", "inf" and a boolean are refused.
INSTANTIATE_TEST_SUITE_P(Values, CardIDField,
                         ::testing::Values(CardIDCase{2000, 2000}, CardIDCase{12.5, 12.5}, CardIDCase{"", 0},
                                           CardIDCase{" 77 ", 77}, CardIDCase{"-3", -3},
                                           CardIDCase{"-", std::nullopt}, CardIDCase{"1e", std::nullopt},
                                           CardIDCase{"inf", std::nullopt}, CardIDCase{true, std::nullopt}));

// The empty text stores 0, which the store flags as reserved, both in the selection flag and in
// the card's idError.
TEST_F(ProjectTest, EmptyIDTextGivesTheReservedID0) {
  send("createNewCard");
  send("setCardID", {{"cardId", selectedCardId()}, {"value", ""}});
  auto snap = snapshot();
  EXPECT_TRUE(snap["isSelectedCardIDReserved"]);
  EXPECT_EQ(snap["cards"][0]["idError"], "Card ID is reserved");
}

// The name is stored untrimmed. Even this whitespace-padded name marks the card modified and
// enables save.
TEST_F(ProjectTest, NameIsTakenExactlyAndMarksTheCard) {
  send("createNewCard");
  rename("  Pads ");
  auto card = snapshot()["cards"][0];
  EXPECT_EQ(card["name"], "  Pads ");
  EXPECT_EQ(card["tabName"], "Unsaved\u2022");
  EXPECT_TRUE(snapshot()["canSaveSelectedCard"]);
}

}  // namespace
}  // namespace vorp
