// A file replaced by a new one written beside it: the bytes go to a temporary file in the same folder, which
// is flushed to the disk and renamed over the target once complete. A reader sees the old bytes or the new
// ones, never a mix; a replacement that fails, or is dropped before it is committed, removes its temporary
// file and leaves the old one as it was.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/services/file_descriptor.h"

namespace vorp {

class FileReplacement {
 public:
  // The replacement of the file at `path` (a link leads to the file it names), or none where this file is
  // not to be replaced but overwritten in place: one with several names (all keep showing the same file),
  // or one in a folder that takes no new files. Refused as an open for writing refuses the file; `shown` is
  // the path the failure texts name.
  static std::optional<FileReplacement> begin(const std::string& path, const std::string& shown);

  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  ~FileReplacement();

  // Each failure removes the temporary file; nothing is written after one.
  void append(std::span<const std::uint8_t> bytes);
  // The target takes the old file's owner (where the writer may give it) and permission bits.
  void commit();

 private:
  friend void replaceFileContents(const std::string& path, const std::string& shown,
                                  std::span<const std::uint8_t> bytes);
  FileReplacement(std::string target, std::string shown, std::optional<struct stat> existing,
                  std::string temporaryPath, FileDescriptor file);
  [[noreturn]] void fail(int error);

  std::string target_;
  std::string shown_;
  std::optional<struct stat> existing_;
  std::string temporaryPath_;  // empty once renamed or removed
  FileDescriptor file_;
};

}  // namespace vorp
