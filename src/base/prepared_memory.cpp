#include "base/prepared_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorp {
namespace {

constexpr std::uintptr_t kSmallPage = 4 << 10;
constexpr std::uintptr_t kLargePage = 2 << 20;

// The whole pages of `size` inside the range, as [begin, end); empty when there are none.
struct PageRange {
  std::uintptr_t begin;
  std::uintptr_t end;
};
PageRange wholePages(void* start, std::size_t size, std::uintptr_t page) {
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
  const std::uintptr_t end = (first + size) & ~(page - 1);
  return {begin, end > begin ? end : begin};
}

}  // namespace

void prepareForFilling(void* start, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
  // Only pages wholly inside the buffer: its edges may share pages with other memory. A refusal leaves the
  // pages to be made one by one as they are touched, as without the hint.
  const PageRange large = wholePages(start, size, kLargePage);
  if (large.end > large.begin) {
    static_cast<void>(
        ::madvise(reinterpret_cast<void*>(large.begin), large.end - large.begin, MADV_HUGEPAGE));
  }
  const PageRange small = wholePages(start, size, kSmallPage);
  if (small.end > small.begin) {
    static_cast<void>(
        ::madvise(reinterpret_cast<void*>(small.begin), small.end - small.begin, MADV_POPULATE_WRITE));
  }
#else
  static_cast<void>(start);
  static_cast<void>(size);
#endif
}

}  // namespace vorp
