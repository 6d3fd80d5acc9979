// Hands the turn to the next waiting write of a path.
#include "host/services/write_order.h"

namespace vorp {

void WriteOrder::finish(const std::string& key) {
  auto found = waiting_.find(key);
  if (found == waiting_.end()) return;
  if (found->second.empty()) {
    waiting_.erase(found);
    return;
  }
  std::coroutine_handle<> next = found->second.front();
  found->second.pop_front();
  // Resumed later, so the finishing write completes to its own caller first.
  executor_.post([next] { next.resume(); });
}

}  // namespace vorp
