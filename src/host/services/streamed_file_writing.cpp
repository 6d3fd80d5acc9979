/*
 * Streams a file write in one of two modes fixed at construction. With a FileReplacement, each
 * part is appended to it on a worker and finish commits it; without one, the parts are collected
 * in memory and finish writes them whole through replaceFileContents. The write turn is held for
 * the object's life. A replacement still present when the object is destroyed is handed to a
 * worker to be dropped.
 */
#include "host/services/streamed_file_writing.h"

#include <memory>
#include <utility>

#include "host/services/file_system.h"

namespace vorp {

StreamedFileWriting::StreamedFileWriting(Executor& executor, WriteOrder::Turn turn, std::string disk,
                                         std::string shown, std::optional<FileReplacement> replacement)
    : executor_(executor),
      turn_(std::move(turn)),
      disk_(std::move(disk)),
      shown_(std::move(shown)),
      replacement_(std::move(replacement)) {}

StreamedFileWriting::~StreamedFileWriting() {
  if (!replacement_) return;
  // Removing the unfinished temporary file is work for the disk: it runs on a worker.
  auto dropped = std::make_shared<std::optional<FileReplacement>>(std::move(replacement_));
  executor_.runOnWorker([dropped] { dropped->reset(); }, [] {});
}

Task<void> StreamedFileWriting::append(std::span<const std::uint8_t> part) {
  if (replacement_) {
    // this and the span are captured as they are: both the object and the caller's bytes must stay
    // alive until this task completes.
    Task<void> writing = onWorker(executor_, [this, part] { replacement_->append(part); });
    co_await std::move(writing);
  } else {
    collected_.insert(collected_.end(), part.begin(), part.end());
  }
}

Task<void> StreamedFileWriting::finish() {
  if (replacement_) {
    Task<void> committing = onWorker(executor_, [this] { replacement_->commit(); });
    co_await std::move(committing);
    // Cleared once committed, so the destructor finds nothing to drop.
    replacement_.reset();
  } else {
    Task<void> writing = onWorker(executor_, [this] { replaceFileContents(disk_, shown_, collected_); });
    co_await std::move(writing);
  }
}

Task<void> StreamedFileWriting::abandon() {
  // In the in-memory mode nothing exists on disk, so freeing the collected bytes is all there is
  // to do.
  collected_ = {};
  if (!replacement_) co_return;
  // Reset on a worker, as in the destructor; afterwards the destructor finds nothing left.
  Task<void> removing = onWorker(executor_, [this] { replacement_.reset(); });
  co_await std::move(removing);
}

}  // namespace vorp
