// Replacing a file's contents without ever leaving it half written: write a sibling, flush it, rename it
// over; or, where the file must stay the same file, overwrite it in place once room is made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "host/services/file_failures.h"
#include "host/services/file_replacement.h"
#include "host/services/file_system.h"
#include "host/services/in_place_write.h"
#include "host/services/write_all.h"

namespace vorp {
namespace {

struct SplitPath {
  std::string folder;  // "." when the path has no folder part
  std::string name;
};

SplitPath splitPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A link is written through: the file it leads to gets the new bytes and the link stays.
std::string writeTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return path;  // a dangling link: the write puts a file in its place
  return resolved.get();
}

// The file a write goes to, and what is there now.
struct Target {
  std::string path;
  std::optional<struct stat> existing;

  bool hasSeveralNames() const { return existing && S_ISREG(existing->st_mode) && existing->st_nlink > 1; }
};

Target findTarget(const std::string& path, const std::string& shown) {
  if (path.empty()) throw fileFailure(kOpenFailed, shown, ENOENT);
  Target target{writeTarget(path), std::nullopt};
  struct stat existing {};
  if (::stat(target.path.c_str(), &existing) != 0) {
    if (errno != ENOENT) throw fileFailure(kOpenFailed, shown, errno);
    return target;
  }
  // Refused as a plain open for writing would refuse it (a read-only file, a folder); opening changes
  // nothing.
  int probe = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) throw fileFailure(kOpenFailed, shown, errno);
  ::close(probe);
  target.existing = existing;
  return target;
}

// The replacement gets the old file's owner (where the writer may give it, as root may) and then its
// permission bits, which a change of owner may have cleared. An owner or group the writer may not give is
// left as any new file of the writer's has it.
bool keepOwnerAndMode(int fd, const struct stat& existing) {
  const bool owned = ::fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
                     ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
  return (owned || errno == EPERM || errno == EINVAL) && ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// A new, empty file beside the target, created with the permission bits the user's umask gives new files;
// -1 with errno set when none can be made.
int createTemporary(const SplitPath& target, std::string& path) {
  constexpr std::size_t kNameKept = 64;  // keeps the temporary name short of the system's limit
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    path = target.folder + "/." + target.name.substr(0, kNameKept) + "." + suffix + ".tmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Where the folder takes no new files, a file already there may still be writable in place.
bool folderRefusesNewFiles(int error) {
  return error == EACCES || error == EPERM;
}

}  // namespace

std::optional<FileReplacement> FileReplacement::begin(const std::string& path, const std::string& shown) {
  Target target = findTarget(path, shown);
  if (target.hasSeveralNames()) return std::nullopt;
  std::string temporaryPath;
  const int fd = createTemporary(splitPath(target.path), temporaryPath);
  if (fd < 0) {
    if (target.existing && folderRefusesNewFiles(errno)) return std::nullopt;
    throw fileFailure(kOpenFailed, shown, errno);
  }
  return FileReplacement(std::move(target.path), shown, target.existing, std::move(temporaryPath),
                         FileDescriptor(fd));
}

FileReplacement::FileReplacement(std::string target, std::string shown, std::optional<struct stat> existing,
                                 std::string temporaryPath, FileDescriptor file)
    : target_(std::move(target)),
      shown_(std::move(shown)),
      existing_(existing),
      temporaryPath_(std::move(temporaryPath)),
      file_(std::move(file)) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      shown_(std::move(other.shown_)),
      existing_(other.existing_),
      temporaryPath_(std::exchange(other.temporaryPath_, {})),
      file_(std::move(other.file_)) {}

FileReplacement::~FileReplacement() {
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

void FileReplacement::fail(int error) {
  if (!temporaryPath_.empty()) ::unlink(std::exchange(temporaryPath_, {}).c_str());
  throw fileFailure(kWriteFailed, shown_, error);
}

void FileReplacement::append(std::span<const std::uint8_t> bytes) {
  if (temporaryPath_.empty()) fail(EBADF);
  if (!writeAll(file_.get(), bytes)) fail(errno);
}

void FileReplacement::commit() {
  if (temporaryPath_.empty()) fail(EBADF);
  const int fd = file_.get();
  if (!(!existing_ || keepOwnerAndMode(fd, *existing_)) || ::fsync(fd) != 0 || file_.close() != 0 ||
      ::rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
    fail(errno);
  }
  temporaryPath_.clear();

  // The rename itself reaches the disk only with its folder; a failure here loses nothing already written.
  int folder = ::open(splitPath(target_).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void replaceFileContents(const std::string& path, const std::string& shown,
                         std::span<const std::uint8_t> bytes) {
  // Every name of a file with several keeps showing the same file (a system that cannot overwrite safely
  // in place parts this one from the others instead).
  const Target target = findTarget(path, shown);
  if (target.hasSeveralNames() && overwriteInPlace(target.path, shown, bytes)) return;

  std::string temporaryPath;
  const int fd = createTemporary(splitPath(target.path), temporaryPath);
  if (fd < 0) {
    const int createError = errno;
    if (target.existing && folderRefusesNewFiles(createError) &&
        overwriteInPlace(target.path, shown, bytes)) {
      return;
    }
    throw fileFailure(kOpenFailed, shown, createError);
  }
  FileReplacement replacement(target.path, shown, target.existing, std::move(temporaryPath),
                              FileDescriptor(fd));
  replacement.append(bytes);
  replacement.commit();
}

}  // namespace vorp
