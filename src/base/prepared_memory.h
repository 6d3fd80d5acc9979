// Large buffers that are filled once, start to end: every small page touched for the first time costs a
// fault, which is dear on virtual machines, so a buffer of many pages has them made in one go, on large
// pages where it spans them.
#pragma once

#include <cstddef>

namespace vorp {

// The size of a large page where the system has them.
constexpr std::size_t kLargePageBytes = 2 << 20;

// Asks for the whole large pages of [start, start + size) to be large pages: each is then made at its first
// touch, in one fault. Where the system offers none it does nothing.
void preferLargePages(void* start, std::size_t size);

// Readies the whole pages of [start, start + size), a buffer about to be filled; its contents stay as they
// are. Where the system offers none of this it does nothing.
void prepareForFilling(void* start, std::size_t size);

}  // namespace vorp
