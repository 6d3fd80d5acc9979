// An awaitable filled once by a window-system callback: the coroutine that waits on it resumes on a later
// turn of the loop, never inside the callback.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>

#include "base/executor.h"

namespace vorp {

template <typename T>
class DialogAnswer {
 public:
  explicit DialogAnswer(Executor& executor) : state_(std::make_shared<State>(executor)) {}

  void set(T value) const {
    state_->value.emplace(std::move(value));
    if (auto waiter = std::exchange(state_->waiter, {})) state_->executor.post([waiter] { waiter.resume(); });
  }

  bool await_ready() const noexcept { return state_->value.has_value(); }
  void await_suspend(std::coroutine_handle<> waiter) const { state_->waiter = waiter; }
  T await_resume() const { return std::move(*state_->value); }

 private:
  struct State {
    explicit State(Executor& executor) : executor(executor) {}
    Executor& executor;
    std::optional<T> value;
    std::coroutine_handle<> waiter;
  };
  std::shared_ptr<State> state_;
};

}  // namespace vorp
