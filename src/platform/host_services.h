// The one road from the logic to the machine: files, folders, paths, native dialogs, message boxes and the
// log.
//
// Every call returns a task that completes later on the loop thread with its result, or fails with a
// HostFailure carrying the host's plain failure text. Subsystems below the host reach the machine only here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/task.h"
#include "platform/file_bytes.h"
#include "platform/file_writing.h"

namespace vorp {

using Bytes = std::vector<std::uint8_t>;

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions{};  // without the leading dot
  bool operator==(const FileFilter&) const = default;
};

struct OpenDialogOptions {
  bool multiple = false;
  bool directory = false;
  std::optional<std::string> defaultPath{};
  std::optional<std::vector<FileFilter>> filters{};
  bool operator==(const OpenDialogOptions&) const = default;
};

struct SaveDialogOptions {
  std::optional<std::string> defaultPath{};
  std::optional<std::vector<FileFilter>> filters{};
  bool operator==(const SaveDialogOptions&) const = default;
};

struct MessageBoxOptions {
  std::string title;
  std::string kind;  // "info", "warning" or "error"
  bool operator==(const MessageBoxOptions&) const = default;
};

// What a read of part of a file gave: how many bytes it put, and the file's whole size.
struct FileRange {
  std::size_t count = 0;
  std::uint64_t fileSize = 0;
};

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
  bool isFile = false;
  bool isSymlink = false;
};

class HostServices {
 public:
  virtual ~HostServices() = default;

  // Folders and paths.
  virtual Task<std::string> resolveAppLocalDataDir() = 0;
  virtual Task<std::string> resolveHomeDir() = 0;
  virtual Task<std::string> joinPath(std::vector<std::string> parts) = 0;
  virtual Task<std::string> baseName(std::string path) = 0;

  // Files, each read or written whole.
  virtual Task<std::vector<DirectoryEntry>> listDirectory(std::string path) = 0;
  virtual Task<Bytes> readFileBytes(std::string path) = 0;
  // The same file for a reader that only looks at its bytes, failing as readFileBytes fails. This form reads
  // the file; a host that can map files read-only does that instead, and fills no fresh memory.
  virtual Task<FileBytes> mapFileBytes(std::string path) {
    Task<Bytes> reading = readFileBytes(std::move(path));
    co_return FileBytes(co_await std::move(reading));
  }
  // The same bytes as readFileBytes, put into `buffer` (its contents replaced, its room reused) and given
  // back: a reader of many files in turn fills no fresh memory for each. This form ignores the buffer.
  virtual Task<Bytes> readFileBytesInto(std::string path, Bytes buffer) {
    static_cast<void>(buffer);
    Task<Bytes> reading = readFileBytes(std::move(path));
    co_return co_await std::move(reading);
  }
  // Part of the same bytes: those from `offset` put into `into`, as many as fit and the file holds past
  // `offset`, with the file's size. `into` must stay until the read completes. Fails as readFileBytes fails.
  // This form reads the whole file; a host that can read part of a file does only that.
  virtual Task<FileRange> readFileRange(std::string path, std::uint64_t offset, std::span<std::uint8_t> into);
  virtual Task<std::string> readFileText(std::string path) = 0;
  virtual Task<void> writeFileBytes(std::string path, Bytes bytes) = 0;
  // The same write made in parts (see FileWriting). This form collects the parts and writes them with
  // writeFileBytes once finished; a host that can write a file as it goes does that instead.
  virtual Task<std::unique_ptr<FileWriting>> startFileWrite(std::string path);
  virtual Task<void> writeFileText(std::string path, std::string text) = 0;
  virtual Task<bool> fileExists(std::string path) = 0;
  virtual Task<void> removeFile(std::string path) = 0;

  // Native dialogs and boxes, modal to the window. The open dialog gives no value when cancelled, else the
  // chosen paths (exactly one unless `multiple`).
  virtual Task<std::optional<std::vector<std::string>>> openFileDialog(OpenDialogOptions options) = 0;
  virtual Task<std::optional<std::string>> saveFileDialog(SaveDialogOptions options) = 0;
  virtual Task<void> showMessage(std::string message, MessageBoxOptions options) = 0;
  virtual Task<bool> askYesNo(std::string message, MessageBoxOptions options) = 0;

  // One informational log line; `location` names the code that logged, when known.
  virtual Task<void> logInfo(std::string message, std::optional<std::string> location = std::nullopt) = 0;

  // The platform name published at load ("linux", "windows", "macos"); answers at once, never fails.
  virtual std::string osPlatform() const = 0;
};

namespace detail {

class CollectedFileWriting final : public FileWriting {
 public:
  CollectedFileWriting(HostServices& services, std::string path)
      : services_(services), path_(std::move(path)) {}
  Task<void> append(std::span<const std::uint8_t> part) override {
    collected_.insert(collected_.end(), part.begin(), part.end());
    co_return;
  }
  Task<void> finish() override {
    Task<void> writing = services_.writeFileBytes(path_, std::move(collected_));
    co_await std::move(writing);
  }
  Task<void> abandon() override {
    collected_ = {};
    co_return;
  }

 private:
  HostServices& services_;
  std::string path_;
  Bytes collected_;
};

}  // namespace detail

inline Task<FileRange> HostServices::readFileRange(std::string path, std::uint64_t offset,
                                                   std::span<std::uint8_t> into) {
  Task<Bytes> reading = readFileBytes(std::move(path));
  const Bytes bytes = co_await std::move(reading);
  const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size()));
  const std::size_t count = std::min(into.size(), bytes.size() - from);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, into.begin());
  co_return FileRange{count, bytes.size()};
}

inline Task<std::unique_ptr<FileWriting>> HostServices::startFileWrite(std::string path) {
  co_return std::make_unique<detail::CollectedFileWriting>(*this, std::move(path));
}

}  // namespace vorp
