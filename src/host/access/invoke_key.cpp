// Drawing and writing the per-run key.
#include "host/access/invoke_key.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "base/errors.h"

namespace vorp {

// Packs each four bytes big-endian into one 32-bit value and writes it as five base-85 digits,
// most significant first. Since 85^5 = 4,437,053,125 exceeds 2^32, five digits always suffice, and
// 16 bytes give four groups of 20 characters in all.
std::string z85Text(const std::array<std::uint8_t, 16>& bytes) {
  static constexpr char kAlphabet[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t(bytes[i]) << 24) | (std::uint32_t(bytes[i + 1]) << 16) |
                          (std::uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
    char group[5];
    for (int j = 4; j >= 0; --j) {
      group[j] = kAlphabet[value % 85];
      value /= 85;
    }
    text.append(group, 5);
  }
  return text;
}

std::string drawInvokeKey() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may fill fewer bytes than asked or be cut short by a signal, so the loop resumes
    // at the offset reached and retries on EINTR; any other failure or a zero return throws.
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw HostFailure(std::string("cannot draw the per-run key: ") + std::strerror(errno));
    filled += static_cast<std::size_t>(got);
  }
  return z85Text(bytes);
}

}  // namespace vorp
