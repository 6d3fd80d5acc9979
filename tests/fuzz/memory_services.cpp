/*
 * Answers every host call in memory and at once. Each read returns the one fuzz input whatever the
 * path asked, and writes and removals change only the written_ map, keyed by path. Paths are
 * joined and split as plain strings, dialogs come back cancelled, and yes/no questions are
 * answered no.
 */
#include "fuzz/memory_services.h"

#include "host/services/utf8_text.h"

namespace vorp::fuzz {

Task<std::string> MemoryServices::resolveAppLocalDataDir() {
  co_return "/data/vorp-card-editor";
}

Task<std::string> MemoryServices::resolveHomeDir() {
  co_return "/home/user";
}

Task<std::string> MemoryServices::joinPath(std::vector<std::string> parts) {
  std::string path;
  // A slash goes between parts only when the path so far is non-empty and does not already end in
  // one. For example {"/a/", "b", "c"} gives "/a/b/c", and a first part without a slash stays
  // relative.
  for (const auto& part : parts) path += (path.empty() || path.ends_with('/') ? "" : "/") + part;
  co_return path;
}

Task<std::string> MemoryServices::baseName(std::string path) {
  // When there is no slash, find_last_of gives npos and npos + 1 wraps to 0, so "x.wav" comes back
  // whole. "/a/" gives an empty name.
  co_return path.substr(path.find_last_of('/') + 1);
}

Task<std::vector<DirectoryEntry>> MemoryServices::listDirectory(std::string) {
  co_return std::vector<DirectoryEntry>{};
}

Task<Bytes> MemoryServices::readFileBytes(std::string) {
  co_return input_;
}

Task<std::string> MemoryServices::readFileText(std::string) {
  co_return decodeUtf8Lossy(input_);
}

Task<void> MemoryServices::writeFileBytes(std::string path, Bytes bytes) {
  written_[path] = std::move(bytes);
  co_return;
}

Task<void> MemoryServices::writeFileText(std::string path, std::string text) {
  written_[path] = Bytes(text.begin(), text.end());
  co_return;
}

Task<bool> MemoryServices::fileExists(std::string) {
  // Every path exists, which fits reads that answer any path with the input.
  co_return true;
}

Task<void> MemoryServices::removeFile(std::string path) {
  written_.erase(path);
  co_return;
}

Task<std::optional<std::vector<std::string>>> MemoryServices::openFileDialog(OpenDialogOptions) {
  co_return std::nullopt;
}

Task<std::optional<std::string>> MemoryServices::saveFileDialog(SaveDialogOptions) {
  co_return std::nullopt;
}

Task<void> MemoryServices::showMessage(std::string, MessageBoxOptions) {
  co_return;
}

Task<bool> MemoryServices::askYesNo(std::string, MessageBoxOptions) {
  co_return false;
}

Task<void> MemoryServices::logInfo(std::string, std::optional<std::string>) {
  co_return;
}

}  // namespace vorp::fuzz
