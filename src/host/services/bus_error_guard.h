// Keeps a read-only file mapping from ending the process when its file shrinks under it.
//
// Touching a mapped page that lies past the file's new end raises SIGBUS. Inside a guarded range the handler
// puts zero pages in place of the rest of the range and notes it, so the reader goes on over zeros and the
// owner of the mapping reports the change once the reader is done. A fault anywhere else is left to what
// would have handled it without this guard. Signal handlers belong to the whole process, so the guarded
// ranges live in one fixed table; when it is full no guard is given and the caller reads the file instead.
#pragma once

#include <cstddef>
#include <optional>

namespace vorp {

class BusErrorGuard {
 public:
  // Guards the page-aligned range of a mapping; none when every place in the table is taken.
  static std::optional<BusErrorGuard> of(const void* begin, std::size_t size);

  BusErrorGuard(BusErrorGuard&& other) noexcept;
  BusErrorGuard& operator=(BusErrorGuard&&) = delete;
  BusErrorGuard(const BusErrorGuard&) = delete;
  BusErrorGuard& operator=(const BusErrorGuard&) = delete;
  ~BusErrorGuard();

  // True once a page of the range was missing and now reads as zeros.
  bool tripped() const;

 private:
  explicit BusErrorGuard(std::size_t slot) : slot_(slot) {}
  std::optional<std::size_t> slot_;
};

}  // namespace vorp
