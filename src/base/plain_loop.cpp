/*
 * Runs an Executor on the calling thread. post fills the ready queue, postAfter files timers by
 * their virtual due time, and runOnWorker queues jobs, starting a thread per call until four
 * exist; each job's done callback then returns to the ready queue. runOne runs one ready callback,
 * waits while workers are busy, and only when neither holds jumps the clock to the earliest timer.
 * One mutex guards every queue and count.
 */
#include "base/plain_loop.h"

#include <stdexcept>

namespace vorp {

PlainLoop::~PlainLoop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  jobWaiting_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void PlainLoop::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(fn));
  }
  wake_.notify_all();
}

void PlainLoop::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  timers_.emplace(now_ + delay, std::move(fn));
}

void PlainLoop::runOnWorker(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    ++workersBusy_;
    jobs_.push_back({std::move(work), std::move(done)});
    if (workers_.size() < workerCount) workers_.emplace_back([this] { runWorker(); });
  }
  jobWaiting_.notify_one();
}

void PlainLoop::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    jobWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // When stopping, queued jobs still run first; a worker returns only when none is left.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job.work();
    lock.lock();
    --workersBusy_;
    ready_.push_back(std::move(job.done));
    wake_.notify_all();
  }
}

bool PlainLoop::runOne() {
  std::function<void()> next;
  {
    std::unique_lock lock(mutex_);
    // Waiting while workersBusy_ is nonzero keeps timers from firing before a running job's done
    // callback is queued.
    wake_.wait(lock, [this] { return !ready_.empty() || workersBusy_ == 0; });
    if (!ready_.empty()) {
      next = std::move(ready_.front());
      ready_.pop_front();
    } else if (!timers_.empty()) {
      auto first = timers_.begin();
      now_ = first->first;
      next = std::move(first->second);
      timers_.erase(first);
    } else {
      return false;
    }
  }
  next();
  return true;
}

void PlainLoop::runUntilIdle() {
  while (runOne()) {
  }
}

bool PlainLoop::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (!runOne()) return done();
  }
  return true;
}

void throwStuckTask() {
  throw std::logic_error("task still waiting when the loop went idle");
}

}  // namespace vorp
