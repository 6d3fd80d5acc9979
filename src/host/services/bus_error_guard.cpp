// The SIGBUS handler and its table of guarded ranges. The handler only reads lock-free atomics and makes one
// system call, so it may run on any thread at any moment.
#include "host/services/bus_error_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace vorp {
namespace {

struct GuardedRange {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};  // 0 while the range is not yet, or no longer, guarded
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> tripped{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

constexpr std::size_t kGuardedRanges = 64;
std::array<GuardedRange, kGuardedRanges> guardedRanges;
struct sigaction previousAction {};
std::uintptr_t pageSize = 4096;

// What the process did with SIGBUS before: that handler, or the default action (the faulting access runs
// again once this returns, and a signal that was sent stays pending until then).
void passOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
  }
}

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardedRange& range : guardedRanges) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = range.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    const std::uintptr_t page = address & ~(pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    range.tripped.store(true, std::memory_order_release);
    return;
  }
  passOn(signal, info, context);
}

void installHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    ::sigaction(SIGBUS, nullptr, &previousAction);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
  });
}

}  // namespace

std::optional<BusErrorGuard> BusErrorGuard::of(const void* begin, std::size_t size) {
  installHandler();
  for (std::size_t slot = 0; slot < kGuardedRanges; ++slot) {
    GuardedRange& range = guardedRanges[slot];
    bool free = false;
    if (!range.taken.compare_exchange_strong(free, true)) continue;
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    range.tripped.store(false);
    range.end.store(first + size, std::memory_order_release);
    range.begin.store(first, std::memory_order_release);
    return BusErrorGuard(slot);
  }
  return std::nullopt;
}

BusErrorGuard::BusErrorGuard(BusErrorGuard&& other) noexcept
    : slot_(std::exchange(other.slot_, std::nullopt)) {}

BusErrorGuard::~BusErrorGuard() {
  if (!slot_) return;
  GuardedRange& range = guardedRanges[*slot_];
  range.begin.store(0, std::memory_order_release);
  range.end.store(0, std::memory_order_release);
  range.taken.store(false, std::memory_order_release);
}

bool BusErrorGuard::tripped() const {
  return slot_ && guardedRanges[*slot_].tripped.load(std::memory_order_acquire);
}

}  // namespace vorp
