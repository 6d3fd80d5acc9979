// The loop that all logic runs on, and the awaitables that leave it and come back: worker jobs and timers.
//
// The host backs Executor with the GLib main loop; tests and benchmarks use PlainLoop (plain_loop.h).
#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/task.h"

namespace vorp {

class Executor {
 public:
  virtual ~Executor() = default;

  // Runs fn on the loop thread, later: never inside this call. May be called from any thread.
  virtual void post(std::function<void()> fn) = 0;

  // Runs fn on the loop thread once the delay has passed.
  virtual void postAfter(std::chrono::milliseconds delay, std::function<void()> fn) = 0;

  // Runs work on a worker thread, then done on the loop thread.
  virtual void runOnWorker(std::function<void()> work, std::function<void()> done) = 0;
};

// Completes on the loop thread after the delay.
inline Task<void> sleepFor(Executor& executor, std::chrono::milliseconds delay) {
  struct Awaiter {
    Executor& executor;
    std::chrono::milliseconds delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
      executor.postAfter(delay, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}
  };
  co_await Awaiter{executor, delay};
}

// Runs fn on a worker thread and completes on the loop thread with its result or its exception.
// fn must not touch state of the loop thread. With g++ 12, bind a capturing lambda to a named variable (or the
// task itself) before the co_await: a temporary lambda inside the co_await expression is destroyed twice.
template <typename Fn>
auto onWorker(Executor& executor, Fn fn) -> Task<std::invoke_result_t<Fn&>> {
  using Result = std::invoke_result_t<Fn&>;
  struct Awaiter {
    Executor& executor;
    Fn& fn;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    std::exception_ptr failure;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
      executor.runOnWorker(
          [this] {
            try {
              if constexpr (std::is_void_v<Result>) {
                fn();
              } else {
                result.emplace(fn());
              }
            } catch (...) {
              failure = std::current_exception();
            }
          },
          [waiter] { waiter.resume(); });
    }
    Result await_resume() {
      if (failure) std::rethrow_exception(failure);
      if constexpr (!std::is_void_v<Result>) return std::move(*result);
    }
  };
  co_return co_await Awaiter{executor, fn, {}, {}};
}

}  // namespace vorp
