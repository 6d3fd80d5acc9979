// Coroutine tasks for the one logic thread: every wait is a co_await on a Task, and nothing blocks.
//
// A Task is lazy: its body does not run until the task is awaited or handed to spawn(). It then runs on the
// awaiting thread up to its first real suspension, so the changes an action makes before its first wait happen
// in one go. The awaiter resumes when the body finishes; an exception thrown by the body is rethrown from the
// co_await. Tasks are move-only and own their coroutine frame. Tasks are resumed on the loop thread only.
//
// A body that finishes without suspending hands control back by returning from the awaiter's start instead of
// resuming it, so a loop over tasks that complete at once keeps a flat stack even where the compiler makes no
// tail calls (unoptimised and sanitizer builds).
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorp {

template <typename T = void>
class [[nodiscard]] Task;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation = std::noop_coroutine();
  std::exception_ptr error;
  // True while the awaiter is still inside its own start of this body; then finishing must not resume it.
  bool starting = false;
  bool finished = false;

  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      auto& promise = self.promise();
      promise.finished = true;
      if (promise.starting) return std::noop_coroutine();
      return promise.continuation;
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename Promise>
class TaskBase {
 public:
  using Handle = std::coroutine_handle<Promise>;

  TaskBase(TaskBase&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TaskBase& operator=(TaskBase&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  TaskBase(const TaskBase&) = delete;
  TaskBase& operator=(const TaskBase&) = delete;
  ~TaskBase() { reset(); }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> awaiting) {
    auto& promise = handle_.promise();
    promise.continuation = awaiting;
    promise.starting = true;
    handle_.resume();
    promise.starting = false;
    return !promise.finished;  // finished at once: go on without suspending
  }

 protected:
  explicit TaskBase(Handle handle) : handle_(handle) {}
  Promise& promise() const { return handle_.promise(); }
  void rethrowIfFailed() const {
    if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

template <typename T>
struct ValuePromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <typename U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
};

struct VoidPromise : TaskPromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task : public detail::TaskBase<detail::ValuePromise<T>> {
  using Base = detail::TaskBase<detail::ValuePromise<T>>;

 public:
  using promise_type = detail::ValuePromise<T>;
  explicit Task(typename Base::Handle handle) : Base(handle) {}
  T await_resume() {
    this->rethrowIfFailed();
    return std::move(*this->promise().value);
  }
};

template <>
class [[nodiscard]] Task<void> : public detail::TaskBase<detail::VoidPromise> {
  using Base = detail::TaskBase<detail::VoidPromise>;

 public:
  using promise_type = detail::VoidPromise;
  explicit Task(Base::Handle handle) : Base(handle) {}
  void await_resume() { rethrowIfFailed(); }
};

template <typename T>
Task<T> detail::ValuePromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<ValuePromise<T>>::from_promise(*this));
}
inline Task<void> detail::VoidPromise::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<VoidPromise>::from_promise(*this));
}

namespace detail {

// A coroutine that nobody awaits: it starts at once and frees itself when done.
struct Detached {
  struct promise_type {
    Detached get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
};

inline Detached runDetached(Task<void> task, std::function<void(std::exception_ptr)> onFailure) {
  try {
    co_await std::move(task);
  } catch (...) {
    onFailure(std::current_exception());
  }
}

}  // namespace detail

// Starts a task without waiting for it. Its failure goes to onFailure, so it is never lost silently.
inline void spawn(Task<void> task, std::function<void(std::exception_ptr)> onFailure) {
  detail::runDetached(std::move(task), std::move(onFailure));
}

// Starts a task without waiting for it; a failure is written to standard error.
void spawn(Task<void> task);

// Starts every task at once and completes when all have finished, with their results in the tasks' order.
// When any fails, it fails with the first failure that occurred, after the others have finished (their results
// are dropped): no task outlives the wait.
template <typename T>
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks) {
  struct State {
    std::size_t remaining = 0;
    std::coroutine_handle<> waiter;
    std::exception_ptr firstFailure;
    std::vector<std::optional<T>> results;
  };
  struct Runner {
    static detail::Detached run(Task<T> task, State& state, std::size_t index) {
      try {
        state.results[index].emplace(co_await std::move(task));
      } catch (...) {
        if (!state.firstFailure) state.firstFailure = std::current_exception();
      }
      if (--state.remaining == 0) state.waiter.resume();
    }
  };
  struct Awaiter {
    State& state;
    std::vector<Task<T>>& tasks;
    bool await_ready() const noexcept { return tasks.empty(); }
    bool await_suspend(std::coroutine_handle<> waiter) {
      state.waiter = waiter;
      // One extra count, held while starting, so no task can resume the waiter from inside this call.
      state.remaining = tasks.size() + 1;
      for (std::size_t i = 0; i < tasks.size(); ++i) Runner::run(std::move(tasks[i]), state, i);
      return --state.remaining != 0;
    }
    void await_resume() const noexcept {}
  };

  State state;
  state.results.resize(tasks.size());
  co_await Awaiter{state, tasks};
  if (state.firstFailure) std::rethrow_exception(state.firstFailure);
  std::vector<T> results;
  results.reserve(state.results.size());
  for (auto& result : state.results) results.push_back(std::move(*result));
  co_return results;
}

namespace detail {
inline Task<bool> finished(Task<void> task) {
  co_await std::move(task);
  co_return true;
}
}  // namespace detail

// The same for tasks without a result.
inline Task<void> whenAll(std::vector<Task<void>> tasks) {
  std::vector<Task<bool>> finishing;
  finishing.reserve(tasks.size());
  for (Task<void>& task : tasks) finishing.push_back(detail::finished(std::move(task)));
  Task<std::vector<bool>> waiting = whenAll(std::move(finishing));
  co_await std::move(waiting);
}

}  // namespace vorp
