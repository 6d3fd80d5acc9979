// Reading a whole file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/services/file_descriptor.h"
#include "host/services/file_failures.h"
#include "host/services/file_system.h"

namespace vorp {

Bytes readWholeFile(const std::string& path, const std::string& shown) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw fileFailure(kOpenFailed, shown, errno);
  FileDescriptor file(fd);

  Bytes bytes;
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(info.st_size);
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    ssize_t count = ::read(file.get(), chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw fileFailure(kReadFailed, shown, errno);
    }
    if (count == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  return bytes;
}

}  // namespace vorp
