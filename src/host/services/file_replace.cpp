// Replacing a file's contents without ever leaving it half written: write a sibling, flush it, rename it
// over.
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

#include "host/services/file_descriptor.h"
#include "host/services/file_failures.h"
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

// The replacement gets the old file's owner (where the writer may give it, as root may) and then its
// permission bits, which a change of owner may have cleared. An owner or group the writer may not give is
// left as any new file of the writer's has it.
bool keepOwnerAndMode(int fd, const struct stat& existing) {
  const bool owned = ::fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
                     ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
  return (owned || errno == EPERM || errno == EINVAL) && ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// A new, empty file beside the target, created with the permission bits the user's umask gives new files.
struct TemporaryFile {
  FileDescriptor file;
  std::string path;
};

std::optional<TemporaryFile> createTemporary(const SplitPath& target, int& error) {
  constexpr std::size_t kNameKept = 64;  // keeps the temporary name short of the system's limit
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    std::string path = target.folder + "/." + target.name.substr(0, kNameKept) + "." + suffix + ".tmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return TemporaryFile{FileDescriptor(fd), path};
    if (errno != EEXIST) break;
  }
  error = errno;
  return std::nullopt;
}

}  // namespace

void replaceFileContents(const std::string& path, const std::string& shown,
                         std::span<const std::uint8_t> bytes) {
  if (path.empty()) throw fileFailure(kOpenFailed, shown, ENOENT);
  const std::string target = writeTarget(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) throw fileFailure(kOpenFailed, shown, errno);
  if (exists) {
    // Refused as a plain open for writing would refuse it (a read-only file, a folder); opening changes
    // nothing.
    int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) throw fileFailure(kOpenFailed, shown, errno);
    ::close(probe);
  }

  // Every name of a file with several keeps showing the same file (a system that cannot overwrite safely
  // in place parts this one from the others instead).
  if (exists && S_ISREG(existing.st_mode) && existing.st_nlink > 1 &&
      overwriteInPlace(target, shown, bytes)) {
    return;
  }

  const SplitPath parts = splitPath(target);
  int createError = 0;
  std::optional<TemporaryFile> temporary = createTemporary(parts, createError);
  if (!temporary) {
    // A folder that takes no new files may still hold a file one may write.
    if (exists && (createError == EACCES || createError == EPERM) && overwriteInPlace(target, shown, bytes)) {
      return;
    }
    throw fileFailure(kOpenFailed, shown, createError);
  }

  const int fd = temporary->file.get();
  const bool written = writeAll(fd, bytes) && (!exists || keepOwnerAndMode(fd, existing)) &&
                       ::fsync(fd) == 0 && temporary->file.close() == 0 &&
                       ::rename(temporary->path.c_str(), target.c_str()) == 0;
  if (!written) {
    const int writeError = errno;
    ::unlink(temporary->path.c_str());
    throw fileFailure(kWriteFailed, shown, writeError);
  }

  // The rename itself reaches the disk only with its folder; a failure here loses nothing already written.
  int folder = ::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace vorp
