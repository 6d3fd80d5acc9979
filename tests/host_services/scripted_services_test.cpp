// The test double: queued answers, recorded calls, read counts and held reads.
#include "support/scripted_services.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Each kind of dialog has its own queue, used in the order answers were queued, so the two open
// answers serve the two open calls in turn.
TEST(ScriptedServices, AnswersDialogsFromItsQueuesAndRecordsEveryCall) {
  PlainLoop loop;
  ScriptedServices services(loop);
  services.answerOpen(std::vector<std::string>{"/a.wav"});
  services.answerOpen(std::nullopt);
  services.answerSave("/b.vorpaudioproj");
  services.answerYesNo(true);

  OpenDialogOptions open;
  open.multiple = true;
  open.defaultPath = "/music";
  EXPECT_EQ(loop.run(services.openFileDialog(open)), std::vector<std::string>{"/a.wav"});
  EXPECT_EQ(loop.run(services.openFileDialog({})), std::nullopt);
  EXPECT_EQ(loop.run(services.saveFileDialog({})), "/b.vorpaudioproj");
  // A message box needs no queued answer, yet it is still recorded as a call.
  loop.run(services.showMessage("Saved", {.title = "Card", .kind = "info"}));
  EXPECT_TRUE(loop.run(services.askYesNo("Replace?", {.title = "Store", .kind = "warning"})));

  const auto& calls = services.calls();
  // All five calls are recorded in order, including the message box. The second open dialog sits
  // at index 1.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].service, "openFileDialog");
  // The recorded options compare equal to those passed, so a test can check what a dialog was
  // asked for.
  EXPECT_EQ(calls[0].open, open);
  EXPECT_EQ(calls[2].service, "saveFileDialog");
  EXPECT_EQ(calls[3].service, "showMessage");
  EXPECT_EQ(calls[3].message, "Saved");
  EXPECT_EQ(calls[3].box, (MessageBoxOptions{.title = "Card", .kind = "info"}));
  EXPECT_EQ(calls[4].service, "askYesNo");
  EXPECT_EQ(calls[4].message, "Replace?");
  services.clearCalls();
  EXPECT_TRUE(services.calls().empty());
}

// An empty queue records a non-fatal test failure naming "no answer queued" and answers no, or
// nothing for a save. EXPECT_NONFATAL_FAILURE catches that failure, so this test itself passes.
TEST(ScriptedServices, AQuestionWithoutAnAnswerFailsTheTestAndAnswersNo) {
  PlainLoop loop;
  ScriptedServices services(loop);
  // The variables start as true and "x", so the checks below show that the default answers were
  // really assigned.
  bool answer = true;
  EXPECT_NONFATAL_FAILURE(answer = loop.run(services.askYesNo("Delete?", {})), "no answer queued");
  EXPECT_FALSE(answer);
  std::optional<std::string> saved = "x";
  EXPECT_NONFATAL_FAILURE(saved = loop.run(services.saveFileDialog({})), "no answer queued");
  EXPECT_EQ(saved, std::nullopt);
}

TEST(ScriptedServices, CountsReadsAndKeepsLogMessages) {
  PlainLoop loop;
  TempDir folder;
  ScriptedServices services(loop);
  std::string path = folder.write("a.txt", "abc");
  // Reads still reach the disk. Text and byte reads of one path add to the same count.
  EXPECT_EQ(loop.run(services.readFileText(path)), "abc");
  EXPECT_EQ(loop.run(services.readFileBytes(path)), (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(services.readCount(path), 2);
  // A path that was never read counts zero.
  EXPECT_EQ(services.readCount(folder.file("other")), 0);
  loop.run(services.logInfo("started", "main.ts:1:1"));
  // Only the message is kept; the location passed with it is dropped.
  EXPECT_EQ(services.logLines(), std::vector<std::string>{"started"});
}

TEST(ScriptedServices, HeldReadsWaitUntilReleased) {
  PlainLoop loop;
  TempDir folder;
  ScriptedServices services(loop);
  std::string path = folder.write("slow.wav", "RIFF");
  // From here on, reads of this path wait until they are released.
  services.holdReadsOf(path);
  std::optional<Bytes> result;
  spawn([](ScriptedServices& s, std::string p, std::optional<Bytes>& out) -> Task<void> {
    out = co_await s.readFileBytes(p);
  }(services, path, result));
  // Running until idle lets the spawned read start and then stop at the hold, so no result exists
  // yet.
  loop.runUntilIdle();
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(services.heldReadCount(), 1u);
  // After the release, one more run until idle lets the waiting read finish with the file's bytes.
  services.releaseHeldReads();
  loop.runUntilIdle();
  EXPECT_EQ(result, (Bytes{'R', 'I', 'F', 'F'}));
}

// Services built without a window fail all four dialog calls with the same text.
TEST(LocalServices, DialogsAreNotAvailableWithoutAWindow) {
  PlainLoop loop;
  LocalServices services(loop);
  EXPECT_EQ(failureTextOf(loop, services.openFileDialog({})), "native dialogs are not available");
  EXPECT_EQ(failureTextOf(loop, services.saveFileDialog({})), "native dialogs are not available");
  EXPECT_EQ(failureTextOf(loop, services.showMessage("!", {})), "native dialogs are not available");
  EXPECT_EQ(failureTextOf(loop, services.askYesNo("?", {})), "native dialogs are not available");
}

}  // namespace
}  // namespace vorp
