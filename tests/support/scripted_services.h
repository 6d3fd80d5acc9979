// The host services for headless tests: the real file, folder, path and log services of LocalServices over
// the disk (point them at a TempDir), with the dialogs and boxes answered from queues the test fills.
//
// Every dialog and box call is recorded in order with its arguments. A dialog or question asked with no
// queued answer fails the test (ADD_FAILURE) and answers cancel / No. Reads can be counted per path and held
// back, to test "parsed once" and what happens while a slow read is still under way; writes, dialogs and
// boxes can be held back too, to act while a question is open or a write is under way.
#pragma once

#include <coroutine>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/services/local_services.h"
#include "support/held_calls.h"

namespace vorp {

struct DialogCall {
  std::string service{};  // "openFileDialog", "saveFileDialog", "showMessage" or "askYesNo"
  std::string message{};  // the boxes' message; empty for the file dialogs
  MessageBoxOptions box{};
  OpenDialogOptions open{};
  SaveDialogOptions save{};
};

class ScriptedServices : public LocalServices {
 public:
  explicit ScriptedServices(Executor& executor, LocalServicesOptions options = {});

  // Answers for the next calls, used first in first out. nullopt is the user's cancel.
  void answerOpen(std::optional<std::vector<std::string>> paths);
  void answerSave(std::optional<std::string> path);
  void answerYesNo(bool yes);

  // The dialog and box calls so far, in order.
  const std::vector<DialogCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // The messages logged so far (each is also printed, as LocalServices does).
  const std::vector<std::string>& logLines() const { return logLines_; }

  // How many times readFileBytes, mapFileBytes, readFileBytesInto, readFileRange or readFileText was called
  // with exactly this path.
  int readCount(const std::string& path) const;

  // Makes reads of the path wait (on the loop, so the loop goes idle) until releaseHeldReads().
  void holdReadsOf(std::string path);
  // Lets every held read go on (on the loop's next turns) and stops holding.
  void releaseHeldReads();
  // How many reads are waiting now.
  std::size_t heldReadCount() const { return heldReads_.waitingCount(); }

  // The same for writes of a path: the write starts only once released.
  void holdWritesOf(std::string path) { heldWrites_.hold(std::move(path)); }
  void releaseHeldWrites() { heldWrites_.release(executor()); }
  std::size_t heldWriteCount() const { return heldWrites_.waitingCount(); }

  // Every dialog and box from now on is recorded at once but answered (from the queues, as they stand then)
  // only once released.
  void holdDialogs() { heldDialogs_.holdAll(); }
  void releaseHeldDialogs() { heldDialogs_.release(executor()); }
  std::size_t heldDialogCount() const { return heldDialogs_.waitingCount(); }

  Task<Bytes> readFileBytes(std::string path) override;
  Task<FileBytes> mapFileBytes(std::string path) override;
  Task<Bytes> readFileBytesInto(std::string path, Bytes buffer) override;
  Task<FileRange> readFileRange(std::string path, std::uint64_t offset,
                                std::span<std::uint8_t> into) override;
  Task<std::string> readFileText(std::string path) override;
  Task<void> writeFileBytes(std::string path, Bytes bytes) override;
  Task<void> writeFileText(std::string path, std::string text) override;
  // A write in parts is held at its finish, once its parts are written and before the file changes.
  Task<std::unique_ptr<FileWriting>> startFileWrite(std::string path) override;

  Task<std::optional<std::vector<std::string>>> openFileDialog(OpenDialogOptions options) override;
  Task<std::optional<std::string>> saveFileDialog(SaveDialogOptions options) override;
  Task<void> showMessage(std::string message, MessageBoxOptions options) override;
  Task<bool> askYesNo(std::string message, MessageBoxOptions options) override;
  Task<void> logInfo(std::string message, std::optional<std::string> location = std::nullopt) override;

 private:
  Task<void> beforeRead(const std::string& path);
  Task<void> beforeDialog();

  std::deque<std::optional<std::vector<std::string>>> openAnswers_;
  std::deque<std::optional<std::string>> saveAnswers_;
  std::deque<bool> yesNoAnswers_;
  std::vector<DialogCall> calls_;
  std::vector<std::string> logLines_;
  std::map<std::string, int> readCounts_;
  HeldCalls heldReads_;
  HeldCalls heldWrites_;
  HeldCalls heldDialogs_;
};

}  // namespace vorp
