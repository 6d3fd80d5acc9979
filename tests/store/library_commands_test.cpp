// Library commands through the protocol: STORE with its clash and overwrite questions, IMPORT .BIN, DELETE
// and opening card dumps as tabs, each failure shown after the busy flag is down.
#include <filesystem>
#include <functional>

#include "store/store_fixture.h"

namespace vorp {
namespace {

// Asked when a library entry with another name already holds the card's ID; it replaces the
// overwrite question rather than adding to it.
const std::string clashQuestion =
    "askYesNo: A card with another name already has this ID: Other. Are you sure you want to store it? Only "
    "one of "
    "them will be loaded in Vorped. (Overwrite card, warning)";
const std::string overwriteQuestion =
    "askYesNo: Card already exists: New Card. Do you want to overwrite it? (Overwrite card, warning)";
const std::string written = "showMessage: Card written to library (Success, info)";

class LibraryTest : public StoreTest {
 protected:
  // Every test starts with standard settings; tests that put files in the library call start()
  // again after writing them.
  void SetUp() override {
    writeStandardSettings();
    start();
  }
  // A storable card "New Card" with ID 1000, selected.
  void makeStorableCard() {
    makeCardWithSample("Piano.wav");
    // Fails the test early if the card cannot be stored; clearing the calls keeps setup dialogs
    // out of boxes().
    ASSERT_TRUE(snapshot()["canExportSelectedCard"]);
    services.clearCalls();
  }
  std::vector<std::string> libraryNames() const {
    std::vector<std::string> names;
    auto snap = snapshot();
    for (const auto& entry : snap["library"]) names.push_back(entry["filename"]);
    return names;
  }
};

TEST_F(LibraryTest, StoreWritesTheCardImageAndRelistsTheLibrary) {
  makeStorableCard();
  send("exportSelectedCard");
  EXPECT_EQ(boxes(), std::vector<std::string>{written});
  EXPECT_TRUE(std::filesystem::exists(library + "/New Card.vorpaudio"));
  EXPECT_EQ(libraryNames(), std::vector<std::string>{"New Card.vorpaudio"});
  EXPECT_FALSE(snapshot()["isExportingCard"]);
  // Storing to the library does not clear the card's modified flag.
  EXPECT_TRUE(snapshot()["cards"][0]["isModified"]);  // storing is no save
}

TEST_F(LibraryTest, StoringAgainAsksWhetherToOverwrite) {
  makeStorableCard();
  send("exportSelectedCard");
  services.clearCalls();
  // A "no" answer shows only the overwrite question and nothing else; a "yes" answer is then
  // followed by the success message.
  services.answerYesNo(false);
  send("exportSelectedCard");
  EXPECT_EQ(boxes(), std::vector<std::string>{overwriteQuestion});
  services.clearCalls();
  services.answerYesNo(true);
  send("exportSelectedCard");
  EXPECT_EQ(boxes(), (std::vector<std::string>{overwriteQuestion, written}));
}

TEST_F(LibraryTest, AnIDClashIsAskedInsteadOfTheOverwriteQuestion) {
  // Both entries share ID 1000, so the clash question is asked even though a file named "New Card"
  // also exists; the overwrite question never appears.
  dir.write("library/Other.vorpaudio", cardImageHeader(1000, "Other", 1));
  dir.write("library/New Card.vorpaudio", cardImageHeader(1000, "New Card", 1));
  start();
  makeStorableCard();
  services.answerYesNo(false);
  send("exportSelectedCard");
  EXPECT_EQ(boxes(), std::vector<std::string>{clashQuestion});
  services.clearCalls();
  // Seen by the page: the busy flag never went up for a declined question.
  for (const auto& update : updates) EXPECT_FALSE(update["isExportingCard"]);
  services.answerYesNo(true);
  send("exportSelectedCard");
  EXPECT_EQ(boxes(), (std::vector<std::string>{clashQuestion, written}));
}

// The first store has no card to store and the second has a new card with errors; neither makes
// any call to the services.
TEST_F(LibraryTest, StoreOfACardWithErrorsOrWithNoCardDoesNothing) {
  send("exportSelectedCard");
  send("createNewCard");
  send("exportSelectedCard");
  EXPECT_TRUE(services.calls().empty());
}

TEST_F(LibraryTest, AFailedWriteIsShownAfterTheBusyFlagIsDown) {
  makeStorableCard();
  // Removing the library folder means the card image cannot be created.
  std::filesystem::remove_all(library);  // the folder is gone: the image cannot be created
  std::size_t before = updates.size();
  send("exportSelectedCard");
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("showMessage: Error storing card: ")) << shown[0];
  EXPECT_TRUE(shown[0].ends_with("(Error, error)"));
  EXPECT_FALSE(snapshot()["isExportingCard"]);
  bool sawBusy = false;
  // The busy flag went up in some update after the command, and it is down again by the time the
  // final snapshot is taken.
  for (std::size_t i = before; i < updates.size(); ++i) sawBusy = sawBusy || updates[i]["isExportingCard"];
  EXPECT_TRUE(sawBusy);
}

TEST_F(LibraryTest, ImportBinCountsEveryChosenFileEvenADeclinedOne) {
  // Dump2-card is already stored, so importing it asks the overwrite question.
  dir.write("library/Dump2-card.vorpaudio", cardImageHeader(2002, "Dump2-card", 0));
  start();
  services.answerOpen(std::vector<std::string>{dir.write("one.bin", cardDump(2001, "Dump1-card")),
                                               dir.write("two.bin", cardDump(2002, "Dump2-card")),
                                               dir.write("three.bin", cardDump(2003, "Dump3-card"))});
  services.answerYesNo(false);  // keep the Dump2-card already stored
  send("importBin");
  // The count includes the declined card: three files were chosen and three are counted.
  EXPECT_EQ(
      boxes(),
      (std::vector<std::string>{
          "openFileDialog",
          "askYesNo: Card already exists: Dump2-card. Do you want to overwrite it? (Overwrite card, warning)",
          "showMessage: Imported 3 cards (Success, info)"}));
  EXPECT_EQ(libraryNames(), (std::vector<std::string>{"Dump1-card.vorpaudio", "Dump2-card.vorpaudio",
                                                      "Dump3-card.vorpaudio"}));
  // The stored file keeps its original size, so the declined card was not rewritten; importing
  // opens no tabs.
  EXPECT_EQ(std::filesystem::file_size(library + "/Dump2-card.vorpaudio"),
            cardImageHeader(2002, "Dump2-card", 0).size());
  EXPECT_TRUE(snapshot()["cards"].empty());
}

TEST_F(LibraryTest, ImportBinStopsAtAnUnreadableDumpAndSaysSo) {
  // The second file is too short to be a dump, so the import stops there: the first card is stored
  // and the third is not.
  services.answerOpen(std::vector<std::string>{dir.write("one.bin", cardDump(2001, "Dump1-card")),
                                               dir.write("two.bin", "short"),
                                               dir.write("three.bin", cardDump(2003, "Dump3-card"))});
  send("importBin");
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error importing card dump: Error: ")) << shown[1];
  EXPECT_EQ(libraryNames(), std::vector<std::string>{"Dump1-card.vorpaudio"});
  EXPECT_FALSE(std::filesystem::exists(library + "/Dump3-card.vorpaudio"));
}

TEST_F(LibraryTest, ImportBinCancelledOrAnsweredWithNoFilesDoesNothing) {
  // A cancelled dialog (nullopt) and an empty choice both end after the dialog, without any
  // message.
  for (const auto& answer :
       {std::optional<std::vector<std::string>>(), std::optional(std::vector<std::string>{})}) {
    services.clearCalls();
    services.answerOpen(answer);
    send("importBin");
    EXPECT_EQ(boxes(), std::vector<std::string>{"openFileDialog"});
  }
}

TEST_F(LibraryTest, ADumpsSecondCardWithTheSameIDIsCaughtByTheClashQuestion) {
  // Both dumps carry ID 2001 under different names; after the first is stored, the second meets
  // the clash question, giving three boxes in all.
  services.answerOpen(std::vector<std::string>{dir.write("one.bin", cardDump(2001, "Dump1-card")),
                                               dir.write("two.bin", cardDump(2001, "Dump2-card"))});
  services.answerYesNo(false);
  send("importBin");
  ASSERT_EQ(boxes().size(), 3u);
  EXPECT_TRUE(boxes()[1].starts_with("askYesNo: A card with another name already has this ID: Dump1-card."));
}

TEST_F(LibraryTest, DeleteRemovesADumpRelistsAndSaysSo) {
  dir.write("library/B.bin", cardDump(1002, "Dump-B-bin"));
  dir.write("library/A.vorpaudio", cardImageHeader(1001, "A", 1));
  start();
  services.answerYesNo(true);
  send("deleteCard", {{"filename", "B.bin"}});
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         "askYesNo: Are you sure you want to delete this card? (Delete card, warning)",
                         "showMessage: Card deleted (Success, info)"}));
  EXPECT_FALSE(std::filesystem::exists(library + "/B.bin"));
  EXPECT_EQ(libraryNames(), std::vector<std::string>{"A.vorpaudio"});
}

TEST_F(LibraryTest, DeleteAnsweredNoKeepsTheFile) {
  dir.write("library/B.bin", cardDump(1002, "Dump-B-bin"));
  start();
  services.answerYesNo(false);
  send("deleteCard", {{"filename", "B.bin"}});
  EXPECT_TRUE(std::filesystem::exists(library + "/B.bin"));
}

TEST_F(LibraryTest, AFailedDeleteIsShown) {
  dir.write("library/B.bin", cardDump(1002, "Dump-B-bin"));
  start();
  // The file is removed behind the store's back, so the entry is still listed and the question is
  // asked, but the delete then fails.
  std::filesystem::remove(library + "/B.bin");
  services.answerYesNo(true);
  send("deleteCard", {{"filename", "B.bin"}});
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].starts_with("showMessage: Error deleting card: ")) << shown[1];
}

TEST_F(LibraryTest, DeleteTakesOnlyListedDeletableFiles) {
  dir.write("library/rom.vorpaudio", cardImageHeader(42, "ROM", 1));
  dir.write("outside.bin", cardDump(1002, "Outside"));
  start();
  // A name that leads out of the library and a listed entry that may not be deleted are both
  // refused without any box; the only trace is a log line.
  send("deleteCard", {{"filename", "../outside.bin"}});
  send("deleteCard", {{"filename", "rom.vorpaudio"}});
  EXPECT_TRUE(services.calls().empty());
  EXPECT_TRUE(logged("store|deleteCard ignored: no library entry is named ../outside.bin"));
  EXPECT_TRUE(logged("store|deleteCard ignored: rom.vorpaudio may not be deleted"));
}

TEST_F(LibraryTest, ASecondCommandOfTheSameKindIsRefusedWhileTheFirstWaitsForItsBox) {
  dir.write("library/Other.vorpaudio", cardImageHeader(1000, "Other", 1));
  dir.write("library/B.bin", cardDump(1002, "Dump-B-bin"));
  start();
  makeStorableCard();
  auto dump = dir.write("one.bin", cardDump(2001, "Dump1-card"));
  struct Case {
    const char* action;
    Json args;
    std::function<void()> answer;
    std::vector<std::string> shown;
  };
  // The store case meets the clash question because the "Other" entry already holds ID 1000.
  const Case cases[] = {
      {"exportSelectedCard", Json::object(), [&] { services.answerYesNo(true); }, {clashQuestion, written}},
      {"importBin",
       Json::object(),
       [&] { services.answerOpen(std::vector<std::string>{dump}); },
       {"openFileDialog", "showMessage: Imported 1 cards (Success, info)"}},
      {"deleteCard",
       {{"filename", "B.bin"}},
       [&] { services.answerYesNo(true); },
       {"askYesNo: Are you sure you want to delete this card? (Delete card, warning)",
        "showMessage: Card deleted (Success, info)"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.action);
    services.clearCalls();
    services.holdDialogs();
    test.answer();
    // While the first command's dialog is held, the two further presses are refused and logged;
    // after release, each command shows its boxes only once.
    for (int press = 0; press < 3; ++press) send(test.action, test.args);
    EXPECT_EQ(services.heldDialogCount(), 1u);
    EXPECT_TRUE(logged("store|" + std::string(test.action) + " ignored: "));
    services.releaseHeldDialogs();
    settle();
    EXPECT_EQ(boxes(), test.shown);
  }
}

TEST_F(LibraryTest, StoreIsRefusedWhileItsWriteRuns) {
  makeStorableCard();
  auto image = library + "/New Card.vorpaudio";
  // Holding the image write keeps the store running, so the second press finds the busy flag up
  // and is refused.
  services.holdWritesOf(image);
  send("exportSelectedCard");
  send("exportSelectedCard");
  EXPECT_EQ(services.heldWriteCount(), 1u);
  EXPECT_TRUE(snapshot()["isExportingCard"]);
  EXPECT_TRUE(logged("store|exportSelectedCard ignored: a card is already being stored"));
  services.releaseHeldWrites();
  settle();
  EXPECT_EQ(boxes(), std::vector<std::string>{written});
  EXPECT_TRUE(std::filesystem::exists(image));
}

TEST_F(LibraryTest, LoadBinOpensEachDumpAsATabAndSelectsTheLast) {
  send("createNewCard");
  services.answerOpen(std::vector<std::string>{dir.write("one.bin", cardDump(2001, "Dump1-card")),
                                               dir.write("two.bin", cardDump(2002, "Dump2-card"))});
  send("loadBin");
  // The open dialog offers only .bin files; both dumps open as new tabs after the card created
  // above.
  EXPECT_EQ(services.calls()[0].open.filters, (std::vector<FileFilter>{{"BIN Files", {"bin"}}}));
  auto snap = snapshot();
  ASSERT_EQ(snap["cards"].size(), 3u);
  EXPECT_EQ(snap["cards"][2]["name"], "Dump2-card");
  // A tab opened from a dump has no file path, so it is named "Unsaved"; the last dump opened is
  // selected.
  EXPECT_EQ(snap["cards"][2]["tabName"], "Unsaved");
  EXPECT_EQ(snap["selectedCardIndex"], 2);
}

}  // namespace
}  // namespace vorp
