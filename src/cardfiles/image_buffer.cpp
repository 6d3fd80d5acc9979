/*
 * Creates the empty, pre-reserved buffer a card image is assembled in. For buffers of 2 MiB or
 * more, it asks Linux to back the reserved range with huge pages.
 */
#include "cardfiles/image_buffer.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorp {
namespace {

constexpr std::size_t hugePageSize = 2 * 1024 * 1024;

// Only a hint: where it is refused, the buffer simply stays on ordinary pages.
void adviseHugePages([[maybe_unused]] std::uint8_t* data, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
  const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // madvise needs page-aligned addresses, so the start is rounded up and the end down; with
  // 4096-byte pages, 0x1010 becomes 0x2000.
  const std::uintptr_t alignedBegin = (begin + pageSize - 1) / pageSize * pageSize;
  const std::uintptr_t alignedEnd = (begin + size) / pageSize * pageSize;
  if (alignedEnd > alignedBegin)
    ::madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
#endif
}

}  // namespace

Bytes emptyImageBuffer(std::size_t capacity) {
  Bytes buffer;
  buffer.reserve(capacity);
  if (capacity >= hugePageSize) adviseHugePages(buffer.data(), capacity);
  return buffer;
}

}  // namespace vorp
