// A loop without a window system: runs posted work until nothing is left. Tests and benchmarks drive the
// logic with it. Timers run on a virtual clock that jumps to the next timer once everything else is idle,
// so a 10 ms wait takes no real time; worker jobs run on a small pool of real threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/executor.h"
#include "base/task.h"

namespace vorp {

class PlainLoop final : public Executor {
 public:
  PlainLoop() = default;
  ~PlainLoop() override;
  PlainLoop(const PlainLoop&) = delete;
  PlainLoop& operator=(const PlainLoop&) = delete;

  void post(std::function<void()> fn) override;
  void postAfter(std::chrono::milliseconds delay, std::function<void()> fn) override;
  void runOnWorker(std::function<void()> work, std::function<void()> done) override;

  // Runs posted work, finished worker jobs and due timers until none is left.
  void runUntilIdle();

  // Runs until idle or until the predicate holds; returns whether it holds.
  bool runUntil(const std::function<bool()>& done);

  // Milliseconds of virtual time that timers have moved the clock on.
  std::chrono::milliseconds now() const { return now_; }

  // Runs a task to its end on this loop and gives its result; rethrows its failure. Fails when the task is
  // still waiting once the loop is idle (a wait that nothing will ever complete).
  template <typename T>
  T run(Task<T> task);

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> done;
  };
  static constexpr std::size_t workerCount = 4;

  bool runOne();
  void runWorker();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable jobWaiting_;
  std::deque<std::function<void()>> ready_;
  std::deque<Job> jobs_;
  std::size_t workersBusy_ = 0;  // jobs queued or running
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::multimap<std::chrono::milliseconds, std::function<void()>> timers_;
  std::chrono::milliseconds now_{0};
};

void throwStuckTask();

template <typename T>
T PlainLoop::run(Task<T> task) {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  std::exception_ptr failure;
  bool finished = false;
  auto wrapper = [](Task<T> inner, auto& out, bool& done) -> Task<void> {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(inner);
      out.emplace(true);
    } else {
      out.emplace(co_await std::move(inner));
    }
    done = true;
  };
  spawn(wrapper(std::move(task), result, finished), [&](std::exception_ptr error) {
    failure = error;
    finished = true;
  });
  runUntil([&] { return finished; });
  if (failure) std::rethrow_exception(failure);
  if (!finished) throwStuckTask();
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace vorp
