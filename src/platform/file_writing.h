// A file written in parts, in order, for a writer that makes a large file piece by piece: the parts go out as
// they are made, so the whole file is never held in memory, and the file at the path is replaced whole once
// the writing is finished. Until then, and when the writing fails or is dropped unfinished, the old file
// stays as it was.
#pragma once

#include <cstdint>
#include <span>

#include "base/task.h"

namespace vorp {

class FileWriting {
 public:
  // Dropped unfinished, the parts written so far are thrown away.
  virtual ~FileWriting() = default;

  // Appends the part. Its bytes must stay as they are until the append completes; the caller may then fill
  // the same memory with the next part.
  virtual Task<void> append(std::span<const std::uint8_t> part) = 0;

  // Replaces the file with the parts appended. Fails as a whole-file write fails.
  virtual Task<void> finish() = 0;

  // Throws the parts away, once they are gone (dropping the writing does it too, but without waiting).
  virtual Task<void> abandon() = 0;
};

}  // namespace vorp
