// The zeroed buffer that holds a whole card image while it is built.
#pragma once

#include <cstddef>

#include "platform/host_services.h"

namespace vorp {

// `size` bytes, all 0. Large buffers are backed by huge pages where the system offers them: an image runs to
// a hundred megabytes, and filling fresh memory otherwise costs one page fault per 4 KiB.
Bytes zeroedImageBuffer(std::size_t size);

}  // namespace vorp
