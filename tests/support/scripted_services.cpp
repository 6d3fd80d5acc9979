// Scripted dialogs and observable reads over the real file services.
#include "scripted_services.h"

#include <gtest/gtest.h>

namespace vorp {

// This only forwards to LocalServices; every answer queue starts empty and every gate starts open.
ScriptedServices::ScriptedServices(Executor& executor, LocalServicesOptions options)
    : LocalServices(executor, std::move(options)) {}

void ScriptedServices::answerOpen(std::optional<std::vector<std::string>> paths) {
  openAnswers_.push_back(std::move(paths));
}

void ScriptedServices::answerSave(std::optional<std::string> path) {
  saveAnswers_.push_back(std::move(path));
}

void ScriptedServices::answerYesNo(bool yes) {
  yesNoAnswers_.push_back(yes);
}

// It uses find rather than operator[], so asking about a path never read gives 0 without adding an
// entry.
int ScriptedServices::readCount(const std::string& path) const {
  auto found = readCounts_.find(path);
  return found == readCounts_.end() ? 0 : found->second;
}

void ScriptedServices::holdReadsOf(std::string path) {
  heldReads_.hold(std::move(path));
}

void ScriptedServices::releaseHeldReads() {
  heldReads_.release(executor());
}

// The read is counted before it waits at the gate, so readCount already includes a read that is
// still held. Holds match the path string exactly, so "a/b" and "./a/b" are different paths.
Task<void> ScriptedServices::beforeRead(const std::string& path) {
  ++readCounts_[path];
  auto pass = heldReads_.pass(path);
  co_await pass;
}

Task<void> ScriptedServices::beforeDialog() {
  auto pass = heldDialogs_.pass();
  co_await pass;
}

// The real read starts only after beforeRead lets the call through, so a held read has not touched
// the file yet.
Task<Bytes> ScriptedServices::readFileBytes(std::string path) {
  co_await beforeRead(path);
  Task<Bytes> reading = LocalServices::readFileBytes(std::move(path));
  co_return co_await std::move(reading);
}

Task<FileBytes> ScriptedServices::mapFileBytes(std::string path) {
  co_await beforeRead(path);
  Task<FileBytes> mapping = LocalServices::mapFileBytes(std::move(path));
  co_return co_await std::move(mapping);
}

Task<Bytes> ScriptedServices::readFileBytesInto(std::string path, Bytes buffer) {
  co_await beforeRead(path);
  Task<Bytes> reading = LocalServices::readFileBytesInto(std::move(path), std::move(buffer));
  co_return co_await std::move(reading);
}

Task<FileRange> ScriptedServices::readFileRange(std::string path, std::uint64_t offset,
                                                std::span<std::uint8_t> into) {
  co_await beforeRead(path);
  Task<FileRange> reading = LocalServices::readFileRange(std::move(path), offset, into);
  co_return co_await std::move(reading);
}

Task<std::string> ScriptedServices::readFileText(std::string path) {
  co_await beforeRead(path);
  Task<std::string> reading = LocalServices::readFileText(std::move(path));
  co_return co_await std::move(reading);
}

// Writes are neither counted nor recorded. Only the write gate for this exact path can delay them,
// and the file stays unchanged until they are released.
Task<void> ScriptedServices::writeFileBytes(std::string path, Bytes bytes) {
  auto pass = heldWrites_.pass(path);
  co_await pass;
  Task<void> writing = LocalServices::writeFileBytes(std::move(path), std::move(bytes));
  co_await std::move(writing);
}

namespace {

// This wraps a write in parts so that only its finish waits at the write gate. It keeps a
// reference to the services' gate, so it must not outlive the ScriptedServices that made it.
class HeldFinish final : public FileWriting {
 public:
  HeldFinish(std::unique_ptr<FileWriting> writing, HeldCalls& held, std::string path)
      : writing_(std::move(writing)), held_(held), path_(std::move(path)) {}
  Task<void> append(std::span<const std::uint8_t> part) override { return writing_->append(part); }
  // The gate is checked when finish runs, not when the write started, so a hold set after
  // startFileWrite still catches this finish.
  Task<void> finish() override {
    auto pass = held_.pass(path_);
    co_await pass;
    Task<void> finishing = writing_->finish();
    co_await std::move(finishing);
  }
  Task<void> abandon() override { return writing_->abandon(); }

 private:
  std::unique_ptr<FileWriting> writing_;
  HeldCalls& held_;
  std::string path_;
};

}  // namespace

Task<std::unique_ptr<FileWriting>> ScriptedServices::startFileWrite(std::string path) {
  // The path is copied rather than moved into the base call, because the wrapper's gate still
  // needs it below. Starting the write is never held.
  Task<std::unique_ptr<FileWriting>> starting = LocalServices::startFileWrite(path);
  std::unique_ptr<FileWriting> writing = co_await std::move(starting);
  co_return std::make_unique<HeldFinish>(std::move(writing), heldWrites_, std::move(path));
}

Task<void> ScriptedServices::writeFileText(std::string path, std::string text) {
  auto pass = heldWrites_.pass(path);
  co_await pass;
  Task<void> writing = LocalServices::writeFileText(std::move(path), std::move(text));
  co_await std::move(writing);
}

Task<std::optional<std::vector<std::string>>> ScriptedServices::openFileDialog(OpenDialogOptions options) {
  // The call is recorded before the gate, so calls() shows a held dialog at once. The answer is
  // taken only after release, from the queue as it stands then, so a test may queue it while the
  // dialog waits.
  calls_.push_back({.service = "openFileDialog", .open = options});
  co_await beforeDialog();
  if (openAnswers_.empty()) {
    // ADD_FAILURE marks the test failed but lets it go on; the dialog then answers as if the user
    // had cancelled.
    ADD_FAILURE() << "openFileDialog called with no answer queued";
    co_return std::nullopt;
  }
  auto answer = std::move(openAnswers_.front());
  openAnswers_.pop_front();
  co_return answer;
}

Task<std::optional<std::string>> ScriptedServices::saveFileDialog(SaveDialogOptions options) {
  calls_.push_back({.service = "saveFileDialog", .save = options});
  co_await beforeDialog();
  if (saveAnswers_.empty()) {
    ADD_FAILURE() << "saveFileDialog called with no answer queued";
    co_return std::nullopt;
  }
  auto answer = std::move(saveAnswers_.front());
  saveAnswers_.pop_front();
  co_return answer;
}

Task<void> ScriptedServices::showMessage(std::string message, MessageBoxOptions options) {
  calls_.push_back({.service = "showMessage", .message = std::move(message), .box = std::move(options)});
  co_await beforeDialog();
}

Task<bool> ScriptedServices::askYesNo(std::string message, MessageBoxOptions options) {
  // The message is copied into the record rather than moved, because the failure text below still
  // needs it. A missing answer counts as No.
  calls_.push_back({.service = "askYesNo", .message = message, .box = std::move(options)});
  co_await beforeDialog();
  if (yesNoAnswers_.empty()) {
    ADD_FAILURE() << "askYesNo called with no answer queued: " << message;
    co_return false;
  }
  bool answer = yesNoAnswers_.front();
  yesNoAnswers_.pop_front();
  co_return answer;
}

Task<void> ScriptedServices::logInfo(std::string message, std::optional<std::string> location) {
  // Each message is kept in the order logged before it is handed on to LocalServices.
  logLines_.push_back(message);
  Task<void> logging = LocalServices::logInfo(std::move(message), std::move(location));
  co_await std::move(logging);
}

}  // namespace vorp
