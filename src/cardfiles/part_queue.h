// The parts of a file on their way from the one making them to the one writing them, on the loop thread.
// The maker runs ahead of the writer until the parts waiting hold a set number of bytes, so that a slow
// part on either side does not hold the other up. Written parts go back to the maker, which fills them
// again instead of fresh memory.
#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "base/large_buffer.h"
#include "base/task.h"

namespace vorp {

class PartQueue {
 public:
  explicit PartQueue(std::size_t aheadBytes) : aheadBytes_(aheadBytes) {}
  PartQueue(const PartQueue&) = delete;
  PartQueue& operator=(const PartQueue&) = delete;

  // The maker's side. A part to fill (an empty one, in memory of a written one where there is one), once
  // the parts waiting hold fewer bytes than the limit; none once the queue is stopped.
  Task<std::optional<LargeBuffer>> room();
  void put(LargeBuffer part);
  // No more parts: the writer ends once it has taken those waiting.
  void close();

  // The writer's side. The next part; none once closed and every part taken, or once stopped.
  Task<std::optional<LargeBuffer>> next();
  void giveBack(LargeBuffer written);

  // Either side, when it fails: the other ends at once, and the parts waiting are dropped.
  void stop();

 private:
  struct Wait {
    std::coroutine_handle<>& waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter = handle; }
    void await_resume() const noexcept {}
  };
  static void wake(std::coroutine_handle<>& waiter);

  std::size_t aheadBytes_;
  std::deque<LargeBuffer> waiting_;
  std::size_t waitingBytes_ = 0;
  std::vector<LargeBuffer> written_;
  bool closed_ = false;
  bool stopped_ = false;
  std::coroutine_handle<> maker_;
  std::coroutine_handle<> writer_;
};

}  // namespace vorp
