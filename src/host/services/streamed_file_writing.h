// The host's file written in parts: each part goes on a worker to the temporary file that replaces the target
// once finished. A file that is to be overwritten in place instead (see FileReplacement) has its parts
// collected and written whole at the finish, since only the whole bytes tell how much room to make.
#pragma once

#include <optional>
#include <string>

#include "base/executor.h"
#include "host/services/file_replacement.h"
#include "host/services/write_order.h"
#include "platform/file_writing.h"

namespace vorp {

class StreamedFileWriting final : public FileWriting {
 public:
  // Holds the turn of its path until dropped, so that writes of one path still complete in the order started.
  StreamedFileWriting(Executor& executor, WriteOrder::Turn turn, std::string disk, std::string shown,
                      std::optional<FileReplacement> replacement);
  ~StreamedFileWriting() override;

  Task<void> append(std::span<const std::uint8_t> part) override;
  Task<void> finish() override;
  Task<void> abandon() override;

 private:
  Executor& executor_;
  WriteOrder::Turn turn_;
  std::string disk_;
  std::string shown_;
  std::optional<FileReplacement> replacement_;
  std::vector<std::uint8_t> collected_;  // for a file overwritten in place
};

}  // namespace vorp
