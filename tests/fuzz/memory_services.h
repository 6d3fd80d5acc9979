// Host services without a disk for the fuzz targets: every read, of any path, answers with the one input, so
// includes, sample sources and settings all lead back into what the fuzzer made. Writes are kept in memory,
// dialogs are cancelled, boxes answered, log lines dropped; every call answers at once.
#pragma once

#include <map>
#include <string>

#include "platform/host_services.h"

namespace vorp::fuzz {

class MemoryServices : public HostServices {
 public:
  explicit MemoryServices(Bytes input) : input_(std::move(input)) {}

  // The last bytes written to each path.
  const std::map<std::string, Bytes>& written() const { return written_; }

  Task<std::string> resolveAppLocalDataDir() override;
  Task<std::string> resolveHomeDir() override;
  Task<std::string> joinPath(std::vector<std::string> parts) override;
  Task<std::string> baseName(std::string path) override;

  Task<std::vector<DirectoryEntry>> listDirectory(std::string path) override;
  Task<Bytes> readFileBytes(std::string path) override;
  Task<std::string> readFileText(std::string path) override;
  Task<void> writeFileBytes(std::string path, Bytes bytes) override;
  Task<void> writeFileText(std::string path, std::string text) override;
  Task<bool> fileExists(std::string path) override;
  Task<void> removeFile(std::string path) override;

  Task<std::optional<std::vector<std::string>>> openFileDialog(OpenDialogOptions options) override;
  Task<std::optional<std::string>> saveFileDialog(SaveDialogOptions options) override;
  Task<void> showMessage(std::string message, MessageBoxOptions options) override;
  Task<bool> askYesNo(std::string message, MessageBoxOptions options) override;
  Task<void> logInfo(std::string message, std::optional<std::string> location = std::nullopt) override;

  std::string osPlatform() const override { return "linux"; }

 private:
  Bytes input_;
  std::map<std::string, Bytes> written_;
};

}  // namespace vorp::fuzz
