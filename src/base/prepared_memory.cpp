#include "base/prepared_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorp {

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
namespace {

// Gives the advice for the pages of `page` bytes wholly inside the buffer: its edges may share pages with
// other memory. A refusal leaves the pages to be made one by one as they are touched, as without it.
void adviseWholePages(void* start, std::size_t size, std::uintptr_t page, int advice) {
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
  const std::uintptr_t end = (first + size) & ~(page - 1);
  if (end > begin) static_cast<void>(::madvise(reinterpret_cast<void*>(begin), end - begin, advice));
}

}  // namespace

void preferLargePages(void* start, std::size_t size) {
  adviseWholePages(start, size, kLargePageBytes, MADV_HUGEPAGE);
}

void prepareForFilling(void* start, std::size_t size) {
  preferLargePages(start, size);
  adviseWholePages(start, size, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
}
#else
void preferLargePages(void*, std::size_t) {}
void prepareForFilling(void*, std::size_t) {}
#endif

}  // namespace vorp
