// The file, folder, path and log services of this machine.
#include "host/services/local_services.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "base/errors.h"
#include "host/services/app_identifier.h"
#include "host/services/command_names.h"
#include "host/services/file_failures.h"
#include "host/services/file_system.h"
#include "host/services/log_line.h"
#include "host/services/path_checks.h"
#include "host/services/streamed_file_writing.h"
#include "host/services/user_folders.h"
#include "host/services/utf8_text.h"

namespace vorp {
namespace {

constexpr std::string_view kNoDialogs = "native dialogs are not available";

// A lone separator is kept so the root stays "/"; for example "/data///" becomes "/data", to which
// the caller adds one separator and the identifier.
std::string withoutTrailingSeparators(std::string folder, PathStyle style) {
  while (folder.size() > 1 && isPathSeparator(folder.back(), style)) folder.pop_back();
  return folder;
}

}  // namespace

LocalServices::LocalServices(Executor& executor, LocalServicesOptions options)
    : executor_(executor), options_(std::move(options)), writeOrder_(executor) {}

std::string LocalServices::diskPath(const std::string& path) const {
  // Posix paths pass through as written, "\" being a name character there; in windows style
  // "C:\a\b" reaches the disk as "C:/a/b".
  if (options_.style != PathStyle::windows) return path;
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

std::optional<std::string> LocalServices::homeFolder() const {
  // The option takes precedence over the home folder the user lookup would give.
  if (options_.homeDir) return options_.homeDir;
  return userHomeFolder();
}

Task<std::string> LocalServices::resolveAppLocalDataDir() {
  std::optional<std::string> dataHome = options_.dataHome;
  // The order is the dataHome option, then the homeDir option with "/.local/share", then the data
  // home derived from the real home folder; when all are missing the call throws kUnknownPath. The
  // homeDir form always uses "/", whatever the style.
  if (!dataHome && options_.homeDir) dataHome = *options_.homeDir + "/.local/share";
  if (!dataHome) dataHome = userDataHome(userHomeFolder());
  if (!dataHome) throw HostFailure(std::string(kUnknownPath));
  const char separator = options_.style == PathStyle::windows ? '\\' : '/';
  // For example, a posix dataHome "/home/u/.local/share/" gives "/home/u/.local/share/" followed
  // by the identifier, with a single separator between them.
  co_return withoutTrailingSeparators(*dataHome, options_.style) + separator + std::string(kAppIdentifier);
}

Task<std::string> LocalServices::resolveHomeDir() {
  std::optional<std::string> home = homeFolder();
  if (!home) throw HostFailure(std::string(kUnknownPath));
  co_return *home;
}

Task<std::string> LocalServices::joinPath(std::vector<std::string> parts) {
  co_return joinPathText(parts, options_.style);
}

Task<std::string> LocalServices::baseName(std::string path) {
  std::optional<std::string> name = baseNameText(path, options_.style);
  if (!name) throw HostFailure(std::string(kNoBaseName));
  co_return *name;
}

Task<std::vector<DirectoryEntry>> LocalServices::listDirectory(std::string path) {
  // The check runs here, before any worker is used, so a path with a ".." component or a NUL
  // throws without touching the disk.
  checkPathArgument(commands::kListDirectory, path, options_.style);
  // The work is a named local throughout: g++ 12 destroys temporaries inside a co_await expression twice.
  Task<std::vector<DirectoryEntry>> listing =
      onWorker(executor_, [disk = diskPath(path), path] { return listFolder(disk, path); });
  // The worker gets the disk form for the system calls and the path as given for the failure
  // texts.
  co_return co_await std::move(listing);
}

Task<Bytes> LocalServices::readFileBytes(std::string path) {
  checkPathArgument(commands::kReadFileBytes, path, options_.style);
  Task<Bytes> reading =
      onWorker(executor_, [disk = diskPath(path), path] { return readWholeFile(disk, path); });
  co_return co_await std::move(reading);
}

Task<FileBytes> LocalServices::mapFileBytes(std::string path) {
  checkPathArgument(commands::kReadFileBytes, path, options_.style);
  Task<FileBytes> mapping =
      onWorker(executor_, [disk = diskPath(path), path, smallest = options_.smallestMappedFile] {
        return mapWholeFile(disk, path, smallest);
      });
  co_return co_await std::move(mapping);
}

Task<Bytes> LocalServices::readFileBytesInto(std::string path, Bytes buffer) {
  checkPathArgument(commands::kReadFileBytes, path, options_.style);
  Task<Bytes> reading = onWorker(executor_, [disk = diskPath(path), path, &buffer] {
    return readWholeFileInto(disk, path, std::move(buffer));
  });
  co_return co_await std::move(reading);
}

Task<FileRange> LocalServices::readFileRange(std::string path, std::uint64_t offset,
                                             std::span<std::uint8_t> into) {
  checkPathArgument(commands::kReadFileBytes, path, options_.style);
  // The span is only a view: the caller's memory must stay alive until this task completes.
  Task<FileRange> reading = onWorker(executor_, [disk = diskPath(path), path, offset, into] {
    return readPartOfFile(disk, path, offset, into);
  });
  co_return co_await std::move(reading);
}

Task<std::string> LocalServices::readFileText(std::string path) {
  checkPathArgument(commands::kReadFileText, path, options_.style);
  Task<std::string> reading = onWorker(
      executor_, [disk = diskPath(path), path] { return decodeUtf8Lossy(readWholeFile(disk, path)); });
  co_return co_await std::move(reading);
}

Task<void> LocalServices::writeFileBytes(std::string path, Bytes bytes) {
  // Write services throw the refusal text alone, unlike the read services, which throw the
  // argument fault text.
  checkWritePath(path, options_.style);
  Task<void> writing = writeBytes(std::move(path), std::move(bytes));
  co_await std::move(writing);
}

Task<void> LocalServices::writeFileText(std::string path, std::string text) {
  checkWritePath(path, options_.style);
  // Each char of the text goes to the file unchanged, with no re-encoding.
  Task<void> writing = writeBytes(std::move(path), Bytes(text.begin(), text.end()));
  co_await std::move(writing);
}

Task<std::unique_ptr<FileWriting>> LocalServices::startFileWrite(std::string path) {
  checkWritePath(path, options_.style);
  std::string disk = diskPath(path);
  // Turns are keyed by the lexically normalized disk path, so "a/./b" and "a//b" both become "a/b"
  // and wait in one queue.
  auto waiting = writeTurn(disk);
  WriteOrder::Turn turn = co_await waiting;
  // The turn is taken before the replacement begins, so a later write to the same path cannot
  // begin its own file while this one is open.
  Task<std::optional<FileReplacement>> beginning =
      onWorker(executor_, [disk, path] { return FileReplacement::begin(disk, path); });
  // An empty optional sends StreamedFileWriting into its other mode: it collects the bytes in
  // memory and writes them at finish.
  std::optional<FileReplacement> replacement = co_await std::move(beginning);
  // The turn moves into the writer, so it lasts as long as that writer does.
  co_return std::make_unique<StreamedFileWriting>(executor_, std::move(turn), std::move(disk),
                                                  std::move(path), std::move(replacement));
}

Task<void> LocalServices::writeBytes(std::string path, Bytes bytes) {
  std::string disk = diskPath(path);
  auto waiting = writeTurn(disk);
  // turn is a local of this coroutine and lasts until the write completes, which keeps writes to
  // one path in the order started.
  WriteOrder::Turn turn = co_await waiting;
  Task<void> writing =
      onWorker(executor_, [disk, path, bytes = std::move(bytes)] { replaceFileContents(disk, path, bytes); });
  co_await std::move(writing);
}

Task<bool> LocalServices::fileExists(std::string path) {
  checkPathArgument(commands::kFileExists, path, options_.style);
  // A single stat, run on the calling thread rather than on a worker.
  co_return pathLeadsSomewhere(diskPath(path));
}

Task<void> LocalServices::removeFile(std::string path) {
  checkPathArgument(commands::kRemoveFile, path, options_.style);
  // The removal runs on the calling thread and does not wait for a write turn on the path.
  removeEntry(diskPath(path), path);
  co_return;
}

Task<std::optional<std::vector<std::string>>> LocalServices::openFileDialog(OpenDialogOptions) {
  throw HostFailure(std::string(kNoDialogs));
  // Never reached; the co_return only makes the function a coroutine returning a Task.
  co_return std::nullopt;
}

Task<std::optional<std::string>> LocalServices::saveFileDialog(SaveDialogOptions) {
  throw HostFailure(std::string(kNoDialogs));
  co_return std::nullopt;
}

Task<void> LocalServices::showMessage(std::string, MessageBoxOptions) {
  throw HostFailure(std::string(kNoDialogs));
  co_return;
}

Task<bool> LocalServices::askYesNo(std::string, MessageBoxOptions) {
  throw HostFailure(std::string(kNoDialogs));
  co_return false;
}

Task<void> LocalServices::logInfo(std::string message, std::optional<std::string> location) {
  // The line and its newline are built whole before the insertion, so they go into the stream in
  // one piece, then flushed.
  std::cerr << formatLogLine(std::chrono::system_clock::now(), "INFO", message, location) + "\n"
            << std::flush;
  co_return;
}

}  // namespace vorp
