// Reading whole files. Only regular files are read, opened without waiting (the open of a named pipe would
// wait for a writer for ever), and none larger than kLargestReadFile: a device such as /dev/zero or a huge
// sparse file would otherwise fill memory without end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/services/file_descriptor.h"
#include "host/services/file_failures.h"
#include "host/services/file_system.h"
#include "host/services/mapped_file.h"

namespace vorp {
namespace {

struct OpenFile {
  FileDescriptor file;
  struct stat info;
};

std::string_view notRegularText(mode_t mode) {
  if (S_ISFIFO(mode)) return "Is a named pipe, not a regular file";
  if (S_ISCHR(mode)) return "Is a character device, not a regular file";
  if (S_ISBLK(mode)) return "Is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  return "Not a regular file";
}

OpenFile openForReading(const std::string& path, const std::string& shown) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw fileFailure(kOpenFailed, shown, errno);
  OpenFile opened{FileDescriptor(fd), {}};
  if (::fstat(fd, &opened.info) != 0) throw fileFailure(kReadFailed, shown, errno);
  const mode_t mode = opened.info.st_mode;
  if (S_ISDIR(mode)) throw fileFailure(kReadFailed, shown, EISDIR);
  if (!S_ISREG(mode)) throw fileFailure(kReadFailed, shown, notRegularText(mode));
  if (static_cast<std::uint64_t>(opened.info.st_size) > kLargestReadFile) {
    throw fileFailure(kReadFailed, shown, EFBIG);
  }
  return opened;
}

// Reads to the end into `bytes`, straight into its room; a file that grows past the bound while it is read
// is refused as one that was too large.
Bytes readToEnd(const OpenFile& opened, const std::string& shown, Bytes bytes) {
  bytes.resize(static_cast<std::size_t>(opened.info.st_size));
  std::size_t filled = 0;
  std::uint8_t probe[64 * 1024];  // past the size the file had: more, if it grew meanwhile
  for (;;) {
    const bool atSize = filled == bytes.size();
    std::uint8_t* into = atSize ? probe : bytes.data() + filled;
    const std::size_t room = atSize ? sizeof probe : bytes.size() - filled;
    ssize_t count = ::read(opened.file.get(), into, room);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw fileFailure(kReadFailed, shown, errno);
    }
    if (count == 0) break;
    if (filled + static_cast<std::size_t>(count) > kLargestReadFile) {
      throw fileFailure(kReadFailed, shown, EFBIG);
    }
    if (atSize) bytes.insert(bytes.end(), probe, probe + count);
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

Bytes readWholeFile(const std::string& path, const std::string& shown) {
  return readToEnd(openForReading(path, shown), shown, {});
}

Bytes readWholeFileInto(const std::string& path, const std::string& shown, Bytes bytes) {
  return readToEnd(openForReading(path, shown), shown, std::move(bytes));
}

FileRange readPartOfFile(const std::string& path, const std::string& shown, std::uint64_t offset,
                         std::span<std::uint8_t> into) {
  const OpenFile opened = openForReading(path, shown);
  const auto size = static_cast<std::uint64_t>(opened.info.st_size);
  const std::size_t wanted = offset < size ? into.size() : 0;
  std::size_t filled = 0;
  while (filled < wanted) {
    const ssize_t count = ::pread(opened.file.get(), into.data() + filled, wanted - filled,
                                  static_cast<off_t>(offset + filled));
    if (count < 0) {
      if (errno == EINTR) continue;
      throw fileFailure(kReadFailed, shown, errno);
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  return FileRange{filled, size};
}

FileBytes mapWholeFile(const std::string& path, const std::string& shown, std::size_t smallestMapped) {
  OpenFile opened = openForReading(path, shown);
  if (static_cast<std::uint64_t>(opened.info.st_size) >= smallestMapped) {
    if (auto mapped = mapForReading(opened.file, opened.info, shown)) return FileBytes(std::move(mapped));
  }
  return FileBytes(readToEnd(opened, shown, {}));
}

}  // namespace vorp
