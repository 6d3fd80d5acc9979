// Card project commands that meet while one still waits: a close or save of a card while its question,
// dialog or write is open, edits that land during a close's save, and opening a project twice.
#include <algorithm>
#include <fstream>

#include "store/project_commands_fixture.h"

namespace vorp {
namespace {

// The box recorded when a modified card is closed; shownCount counts how often it appeared.
const std::string saveQuestion =
    "askYesNo: Card has unsaved changes. Do you want to save them? (Save Changes, warning)";
// The box expected when a project already held in a tab is opened again.
const std::string alreadyOpened = "showMessage: Card already opened (Info, info)";

// Fixture for commands that overlap: a hold on a dialog, write or read keeps the first command
// waiting while the second arrives.
class ProjectRaceTest : public ProjectTest {
 protected:
  // A modified card "Strings" without a project file, selected, and no calls recorded yet.
  void makeModifiedCard() {
    send("createNewCard");
    rename("Strings");
    services.clearCalls();
  }
  // A card with one sample saved to `path`, then renamed "Strings", so it is modified.
  void makeSavedModifiedCard(const std::string& path) {
    makeCardWithSample("Piano_A3.wav");
    services.answerSave(path);
    send("saveCard");
    rename("Strings");
    services.clearCalls();
  }
  // Counts exact matches among the recorded boxes.
  std::size_t shownCount(const std::string& box) const {
    auto shown = boxes();
    return static_cast<std::size_t>(std::count(shown.begin(), shown.end(), box));
  }
  static std::string nameIn(const std::string& path) {
    return Json::parse(std::ifstream(path))["name"].get<std::string>();
  }
  // Lets every held dialog, write and read go on, then settles the loop, so each waiting command
  // runs to its end before the checks.
  void releaseAll() {
    services.releaseHeldDialogs();
    services.releaseHeldWrites();
    services.releaseHeldReads();
    settle();
  }
};

// `name` names the generated test. `holdQuestion` holds the close at its question, otherwise at
// its write, and `writeFails` makes that write go to a missing folder.
struct SecondCloseCase {
  const char* name;
  bool holdQuestion;  // else the write is held
  bool writeFails;
};

class SecondClose : public ProjectRaceTest, public ::testing::WithParamInterface<SecondCloseCase> {};

// The first close waits at its question or its write, and the second is logged and ignored while
// the card is still there. After release the question has been shown only once. A failed write
// keeps the card modified with its name, and a good one closes it with the dialog as the last box.
TEST_P(SecondClose, IsIgnoredWhileTheFirstStillRuns) {
  makeModifiedCard();
  auto path = GetParam().writeFails ? unwritablePath() : dir.file("strings.vorpaudioproj");
  services.answerYesNo(true);
  services.answerSave(path);
  if (GetParam().holdQuestion) {
    services.holdDialogs();
  } else {
    // Only the write is held, so the question and the dialog are answered at once and the close
    // waits inside its write.
    services.holdWritesOf(path);
  }
  close(0);
  close(0);
  EXPECT_TRUE(logged("store|closeCard ignored: this card is already being closed"));
  ASSERT_EQ(snapshot()["cards"].size(), 1u);

  releaseAll();
  EXPECT_EQ(shownCount(saveQuestion), 1u);
  auto shown = boxes();
  if (GetParam().writeFails) {
    ASSERT_EQ(snapshot()["cards"].size(), 1u);
    EXPECT_TRUE(snapshot()["cards"][0]["isModified"]);
    EXPECT_EQ(snapshot()["cards"][0]["name"], "Strings");
    EXPECT_TRUE(shown.back().starts_with("showMessage: Error saving card: ")) << shown.back();
  } else {
    EXPECT_TRUE(snapshot()["cards"].empty());
    EXPECT_EQ(nameIn(path), "Strings");
    EXPECT_EQ(shown.back(), "saveFileDialog");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondClose,
                         ::testing::Values(SecondCloseCase{"whileAsking", true, false},
                                           SecondCloseCase{"whileWriting", false, false},
                                           SecondCloseCase{"whileAFailingWriteRuns", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EditDuringCloseCase {
  const char* name;
  bool decodeSample;  // else a name is typed
};

class EditDuringClose : public ProjectRaceTest, public ::testing::WithParamInterface<EditDuringCloseCase> {};

// The card already has a file, so closing with yes writes at once, and the write is held. An edit
// then lands during that write: a typed name, or the decode of a sample whose read was held since
// before the close. The close must then keep the card, since the file holds the state from before
// the edit.
TEST_P(EditDuringClose, KeepsTheCardOpenAndModified) {
  auto path = dir.file("strings.vorpaudioproj");
  makeSavedModifiedCard(path);
  auto second = dir.write("Bass_C2.wav", wavFile(std::vector<std::int16_t>(30, 7)));
  if (GetParam().decodeSample) {
    services.holdReadsOf(second);
    services.answerOpen(std::vector<std::string>{second});
    send("loadSample", {{"cardId", selectedCardId()}, {"waveformId", waveformId(0)}});
  }
  services.holdWritesOf(path);
  services.answerYesNo(true);
  close(0);
  // Exactly one held write shows that the close got past its question and started writing.
  ASSERT_EQ(services.heldWriteCount(), 1u);
  if (GetParam().decodeSample) {
    services.releaseHeldReads();
    settle();
  } else {
    rename("Later");
  }
  services.releaseHeldWrites();
  settle();

  auto snap = snapshot();
  ASSERT_EQ(snap["cards"].size(), 1u);
  EXPECT_TRUE(snap["cards"][0]["isModified"]);
  EXPECT_EQ(snap["cards"][0]["tabName"], "strings.vorpaudioproj\u2022");
  // One sample comes from makeSavedModifiedCard, and the decoded one makes two.
  EXPECT_EQ(snap["selectedCard"]["waveforms"][0]["samples"].size(), GetParam().decodeSample ? 2u : 1u);
  // The file holds the name from when the write began, not the later edit.
  EXPECT_EQ(nameIn(path), "Strings");
  EXPECT_TRUE(store->hasUnsavedCards());
  EXPECT_EQ(shownCount(saveQuestion), 1u);
  for (const auto& shown : boxes()) EXPECT_FALSE(shown.starts_with("showMessage")) << shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditDuringClose,
                         ::testing::Values(EditDuringCloseCase{"nameTyped", false},
                                           EditDuringCloseCase{"sampleDecoded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CloseDuringSave : public ProjectRaceTest, public ::testing::WithParamInterface<bool> {};

// A save as whose write is held already shows the card unmodified, yet the store still reports
// unsaved work. A close in that time waits for the write. After a good write it closes without
// asking; after a failed one it asks.
TEST_P(CloseDuringSave, WaitsForTheWriteAndAsksOnlyWhenItFailed) {
  bool writeFails = GetParam();
  makeModifiedCard();
  auto path = writeFails ? unwritablePath() : dir.file("strings.vorpaudioproj");
  services.answerSave(path);
  services.holdWritesOf(path);
  send("saveCardAs");
  ASSERT_FALSE(snapshot()["cards"][0]["isModified"]);
  // The window asks before it closes while the write has not yet succeeded.
  EXPECT_TRUE(store->hasUnsavedCards());

  close(0);
  // The close neither asks nor closes while the write is held.
  EXPECT_EQ(snapshot()["cards"].size(), 1u);
  EXPECT_EQ(boxes(), std::vector<std::string>{"saveFileDialog"});
  // The answer is queued before release, because the question comes only after the failed write.
  if (writeFails) services.answerYesNo(false);
  releaseAll();

  auto shown = boxes();
  EXPECT_TRUE(snapshot()["cards"].empty());
  EXPECT_FALSE(store->hasUnsavedCards());
  if (writeFails) {
    // The failure is shown while the tab is still there, and then the question comes.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].starts_with("showMessage: Error saving card: ")) << shown[1];
    EXPECT_EQ(shown[2], saveQuestion);
  } else {
    EXPECT_EQ(shown, std::vector<std::string>{"saveFileDialog"});
    EXPECT_EQ(nameIn(path), "Strings");
  }
}

INSTANTIATE_TEST_SUITE_P(WriteFails, CloseDuringSave, ::testing::Bool());

// `first` starts the save and is held at its dialog or its write; `second` is sent while it waits.
struct SecondSaveCase {
  const char* name;
  const char* first;  // "saveCard", "saveCardAs" or "closeCard"
  bool holdDialog;    // else the write is held
  const char* second;
};

class SecondSave : public ProjectRaceTest, public ::testing::WithParamInterface<SecondSaveCase> {};

// The second command is logged and refused, and only one dialog or write is held. The card has a
// file already, so only a first saveCardAs opens the save dialog; saveCard and the close's save
// write directly.
TEST_P(SecondSave, IsRefusedWhileTheCardIsBeingSaved) {
  auto path = dir.file("strings.vorpaudioproj");
  makeSavedModifiedCard(path);
  const auto& param = GetParam();
  if (param.holdDialog) {
    services.holdDialogs();
  } else {
    services.holdWritesOf(path);
  }
  services.answerSave(path);
  services.answerYesNo(true);
  auto closing = Json{{"index", 0}, {"cardId", selectedCardId()}};
  // closeCard needs its index and card id; the save commands take no arguments.
  auto argsOf = [&](std::string_view action) { return action == "closeCard" ? closing : Json::object(); };
  send(param.first, argsOf(param.first));
  send(param.second, argsOf(param.second));
  EXPECT_TRUE(logged("store|" + std::string(param.second) + " ignored: this card is already being saved"));
  EXPECT_EQ(services.heldDialogCount() + services.heldWriteCount(), 1u);

  releaseAll();
  auto shown = boxes();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "saveFileDialog"),
            std::string_view(param.first) == "saveCardAs" ? 1 : 0);
  EXPECT_EQ(nameIn(path), "Strings");
  EXPECT_FALSE(store->hasUnsavedCards());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondSave,
    ::testing::Values(SecondSaveCase{"saveWhileWriting", "saveCard", false, "saveCard"},
                      SecondSaveCase{"saveAsWhileWriting", "saveCard", false, "saveCardAs"},
                      SecondSaveCase{"saveWhileTheSaveAsDialogIsOpen", "saveCardAs", true, "saveCard"},
                      SecondSaveCase{"saveWhileTheCloseAsks", "closeCard", true, "saveCard"},
                      SecondSaveCase{"saveWhileTheCloseWrites", "closeCard", false, "saveCard"}),
    [](const auto& info) { return std::string(info.param.name); });

class SecondOpen : public ProjectRaceTest, public ::testing::WithParamInterface<bool> {};

// A second open is refused whether the first waits at its file dialog or at its read. After
// release, one dialog and one card with the file's tab show that only one open ran.
TEST_P(SecondOpen, IsRefusedWhileTheFirstAsksOrLoads) {
  bool holdDialog = GetParam();
  auto path = dir.file("piano.vorpaudioproj");
  saveProject(path);
  services.clearCalls();
  if (holdDialog) {
    services.holdDialogs();
  } else {
    services.holdReadsOf(path);
  }
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  send("openCard");
  EXPECT_TRUE(logged("store|openCard ignored: a project is already being opened"));
  releaseAll();
  EXPECT_EQ(boxes(), std::vector<std::string>{"openFileDialog"});
  ASSERT_EQ(snapshot()["cards"].size(), 1u);
  EXPECT_EQ(snapshot()["cards"][0]["tabName"], "piano.vorpaudioproj");
}

INSTANTIATE_TEST_SUITE_P(HoldDialog, SecondOpen, ::testing::Bool());

// While the open's read is held, another card is saved as the same path, overwriting it with
// "Other". When the read finishes, the path is already shown by that card, so the info box comes
// and no second card is added.
TEST_F(ProjectRaceTest, AProjectSavedFromAnotherTabWhileItLoadsIsNotOpenedTwice) {
  auto path = dir.file("piano.vorpaudioproj");
  saveProject(path);
  services.clearCalls();
  services.holdReadsOf(path);
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  ASSERT_TRUE(snapshot()["isOpeningProject"]);

  send("createNewCard");
  rename("Other");
  services.answerSave(path);
  send("saveCardAs");
  // The file is overwritten before the held read finishes, so the name checked afterwards shows
  // which card kept the tab.
  ASSERT_EQ(nameIn(path), "Other");
  releaseAll();

  auto snap = snapshot();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"openFileDialog", "saveFileDialog", alreadyOpened}));
  ASSERT_EQ(snap["cards"].size(), 1u);
  EXPECT_EQ(snap["cards"][0]["name"], "Other");
  EXPECT_EQ(snap["selectedCardIndex"], 0);
  EXPECT_FALSE(snap["isOpeningProject"]);
}

}  // namespace
}  // namespace vorp
