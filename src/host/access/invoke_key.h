// The per-run key that every bridge call must carry: 16 random bytes as 20 printable characters. It lives in
// memory and in the page's bridge only; nothing writes it anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorp {

// Draws the key from the system's random source; throws HostFailure when it cannot.
std::string drawInvokeKey();

// The Z85 text of 16 bytes (20 characters, none a quote or a backslash).
std::string z85Text(const std::array<std::uint8_t, 16>& bytes);

}  // namespace vorp
