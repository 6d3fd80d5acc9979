/*
 * Implements a single-slot handshake between two coroutines on one thread. Each side parks its
 * handle in maker_ or writer_, and the other side resumes it after changing the queue's state.
 * Every wait sits in a loop that re-checks its condition, since being woken only means something
 * changed.
 */
#include "cardfiles/part_queue.h"

#include <utility>

namespace vorp {

void PartQueue::wake(std::coroutine_handle<>& waiter) {
  // The slot is cleared before resuming, so the resumed side can park in it again.
  if (waiter) std::exchange(waiter, nullptr).resume();
}

Task<std::optional<LargeBuffer>> PartQueue::room() {
  while (!stopped_ && waitingBytes_ >= aheadBytes_) {
    Wait wait{maker_};
    co_await wait;
  }
  if (stopped_) co_return std::nullopt;
  if (written_.empty()) co_return LargeBuffer();
  LargeBuffer part = std::move(written_.back());
  written_.pop_back();
  part.clear();
  co_return std::move(part);
}

void PartQueue::put(LargeBuffer part) {
  if (stopped_) return;
  waitingBytes_ += part.size();
  waiting_.push_back(std::move(part));
  wake(writer_);
}

void PartQueue::close() {
  closed_ = true;
  wake(writer_);
}

Task<std::optional<LargeBuffer>> PartQueue::next() {
  while (!stopped_ && !closed_ && waiting_.empty()) {
    Wait wait{writer_};
    co_await wait;
  }
  if (stopped_ || waiting_.empty()) co_return std::nullopt;
  LargeBuffer part = std::move(waiting_.front());
  waiting_.pop_front();
  waitingBytes_ -= part.size();
  co_return std::move(part);
}

void PartQueue::giveBack(LargeBuffer written) {
  written_.push_back(std::move(written));
  wake(maker_);
}

void PartQueue::stop() {
  stopped_ = true;
  waiting_.clear();
  waitingBytes_ = 0;
  wake(maker_);
  wake(writer_);
}

}  // namespace vorp
