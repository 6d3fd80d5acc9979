#include "host/services/in_place_write.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/services/file_descriptor.h"
#include "host/services/file_failures.h"
#include "host/services/write_all.h"

namespace vorp {
namespace {

bool exceedsFileSizeLimit(std::size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// Allocates the blocks of the first `size` bytes, growing the file to that size where it is shorter.
int makeRoom(int fd, std::size_t size) {
  if (size == 0) return 0;
  for (;;) {
    if (::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

bool overwriteInPlace(const std::string& path, const std::string& shown,
                      std::span<const std::uint8_t> bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw fileFailure(kOpenFailed, shown, errno);
  FileDescriptor file(fd);
  struct stat old {};
  if (::fstat(fd, &old) != 0) throw fileFailure(kWriteFailed, shown, errno);
  if (exceedsFileSizeLimit(bytes.size())) throw fileFailure(kWriteFailed, shown, EFBIG);
  if (const int error = makeRoom(fd, bytes.size()); error != 0) {
    // What the allocation grew before it failed goes again; the old bytes were never touched.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size != old.st_size && ::ftruncate(fd, old.st_size) != 0) {
      throw fileFailure(kWriteFailed, shown, errno);
    }
    if (error == EOPNOTSUPP) return false;
    throw fileFailure(kWriteFailed, shown, error);
  }
  if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0 ||
      file.close() != 0) {
    throw fileFailure(kWriteFailed, shown, errno);
  }
  return true;
}

}  // namespace vorp
