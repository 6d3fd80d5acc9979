// Writing every byte of a buffer to an open file, however many calls the system needs for it.
#pragma once

#include <cstdint>
#include <span>

namespace vorp {

// False, with errno set, when a write fails.
bool writeAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace vorp
