// Read-only mappings of whole files that notice when the file changes under them.
#include "host/services/mapped_file.h"

#include <sys/mman.h>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "host/services/bus_error_guard.h"
#include "host/services/file_failures.h"

namespace vorp {
namespace {

constexpr std::string_view kChangedWhileRead = "the file changed while it was read";

// Size and modification time are compared to the nanosecond; a change that keeps both equal goes
// unnoticed.
bool sameContentStatus(const struct stat& before, const struct stat& after) {
  return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// One object owns the descriptor, the mapping and its guard, so all of them are released together.
class MappedFile final : public FileBytes::Holder {
 public:
  MappedFile(FileDescriptor file, const struct stat& info, std::string shown, void* mapping,
             BusErrorGuard guard)
      : file_(std::move(file)),
        info_(info),
        shown_(std::move(shown)),
        mapping_(mapping),
        guard_(std::move(guard)) {}
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // The body runs before the members are destroyed, so the mapping is gone before guard_ and file_
  // are released.
  ~MappedFile() override { ::munmap(mapping_, size()); }

  std::span<const std::uint8_t> bytes() const override {
    return {static_cast<const std::uint8_t*>(mapping_), size()};
  }

  void checkUnchanged() const override {
    struct stat now {};
    // Any one of these throws the same failure: the guard reports a fault in the mapping, fstat
    // fails, or the size or modification time differs.
    if (guard_.tripped() || ::fstat(file_.get(), &now) != 0 || !sameContentStatus(info_, now)) {
      throw fileFailure(kReadFailed, shown_, kChangedWhileRead);
    }
  }

 private:
  // The size recorded when the file was mapped, not the file's current size.
  std::size_t size() const { return static_cast<std::size_t>(info_.st_size); }

  FileDescriptor file_;
  struct stat info_;
  std::string shown_;
  void* mapping_;
  BusErrorGuard guard_;
};

}  // namespace

std::unique_ptr<FileBytes::Holder> mapForReading(FileDescriptor& file, const struct stat& info,
                                                 const std::string& shown) {
  const auto size = static_cast<std::size_t>(info.st_size);
  // A zero length cannot be mapped, so an empty file returns none and the caller reads it instead.
  if (size == 0) return nullptr;
  // A shared mapping shows changes other writers make to the file, which is why checkUnchanged
  // compares the status again.
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.get(), 0);
  if (mapping == MAP_FAILED) return nullptr;
  std::optional<BusErrorGuard> guard = BusErrorGuard::of(mapping, size);
  if (!guard) {
    ::munmap(mapping, size);
    return nullptr;
  }
  // Only here is the descriptor moved out of the caller's FileDescriptor.
  return std::make_unique<MappedFile>(std::move(file), info, shown, mapping, std::move(*guard));
}

}  // namespace vorp
