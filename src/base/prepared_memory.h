// Large buffers that are filled once, start to end: every small page touched for the first time costs a
// fault, which is dear on virtual machines, so a buffer of many pages has them made in one go, on large
// pages where it spans them.
#pragma once

#include <cstddef>

namespace vorp {

// Readies the whole pages of [start, start + size), a buffer about to be filled; its contents stay as they
// are. Where the system offers none of this it does nothing.
void prepareForFilling(void* start, std::size_t size);

}  // namespace vorp
