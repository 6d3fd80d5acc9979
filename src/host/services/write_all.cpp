/*
 * Repeats write until the span is empty, dropping each partial write's bytes from its front and
 * retrying on EINTR.
 */
#include "host/services/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace vorp {

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace vorp
