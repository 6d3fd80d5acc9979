// The host services of this machine's own files, folders, paths and log, with no window system.
//
// Reads, writes and listings run on worker threads and complete on the loop; the other services answer at
// once. Writes replace the file whole (never half written) and those to one path complete in the order
// started. The dialogs and boxes need a window: here they fail, and the desktop host and the test double
// override them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/executor.h"
#include "host/services/path_text.h"
#include "host/services/write_order.h"
#include "platform/host_services.h"

namespace vorp {

struct LocalServicesOptions {
  // How joinPath and baseName write paths, and the separator of resolveAppLocalDataDir. In `windows` style a
  // "\" in a file service's path is read as "/" on the way to the disk, so such paths still reach real files.
  PathStyle style = PathStyle::posix;
  // Replace the environment: with homeDir alone, the data home is <homeDir>/.local/share.
  std::optional<std::string> dataHome{};
  std::optional<std::string> homeDir{};
  std::string platform = "linux";
  // mapFileBytes maps files of at least this many bytes and reads smaller ones, for which reading into
  // memory that is already the process's costs less than mapping their pages.
  std::size_t smallestMappedFile = 1 << 20;
};

class LocalServices : public HostServices {
 public:
  explicit LocalServices(Executor& executor, LocalServicesOptions options = {});

  Task<std::string> resolveAppLocalDataDir() override;
  Task<std::string> resolveHomeDir() override;
  Task<std::string> joinPath(std::vector<std::string> parts) override;
  Task<std::string> baseName(std::string path) override;

  Task<std::vector<DirectoryEntry>> listDirectory(std::string path) override;
  Task<Bytes> readFileBytes(std::string path) override;
  Task<FileBytes> mapFileBytes(std::string path) override;
  Task<Bytes> readFileBytesInto(std::string path, Bytes buffer) override;
  Task<FileRange> readFileRange(std::string path, std::uint64_t offset,
                                std::span<std::uint8_t> into) override;
  Task<std::string> readFileText(std::string path) override;
  Task<void> writeFileBytes(std::string path, Bytes bytes) override;
  Task<void> writeFileText(std::string path, std::string text) override;
  Task<std::unique_ptr<FileWriting>> startFileWrite(std::string path) override;
  Task<bool> fileExists(std::string path) override;
  Task<void> removeFile(std::string path) override;

  // Fail with "native dialogs are not available".
  Task<std::optional<std::vector<std::string>>> openFileDialog(OpenDialogOptions options) override;
  Task<std::optional<std::string>> saveFileDialog(SaveDialogOptions options) override;
  Task<void> showMessage(std::string message, MessageBoxOptions options) override;
  Task<bool> askYesNo(std::string message, MessageBoxOptions options) override;

  // Writes one line to standard error.
  Task<void> logInfo(std::string message, std::optional<std::string> location = std::nullopt) override;

  std::string osPlatform() const override { return options_.platform; }

 protected:
  Executor& executor() const { return executor_; }
  const LocalServicesOptions& options() const { return options_; }

 private:
  std::string diskPath(const std::string& path) const;
  std::optional<std::string> homeFolder() const;
  Task<void> writeBytes(std::string path, Bytes bytes);
  auto writeTurn(const std::string& disk) {
    return writeOrder_.waitTurn(std::filesystem::path(disk).lexically_normal());
  }

  Executor& executor_;
  LocalServicesOptions options_;
  WriteOrder writeOrder_;
};

}  // namespace vorp
