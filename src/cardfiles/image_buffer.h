// The buffer that holds a whole card image while it is built.
#pragma once

#include <cstddef>

#include "platform/host_services.h"

namespace vorp {

// An empty buffer with room for `capacity` bytes. Large buffers are backed by huge pages where the system
// offers them: an image runs to a hundred megabytes, and filling fresh memory otherwise costs one page fault
// per 4 KiB.
Bytes emptyImageBuffer(std::size_t capacity);

}  // namespace vorp
