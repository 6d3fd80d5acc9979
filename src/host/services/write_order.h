// Keeps writes to one path in the order they were started: each waits for the earlier ones to finish.
//
// Lives on the loop thread. Saves are started without waiting for the previous one, so without this two quick
// saves could land the older content last.
#pragma once

#include <coroutine>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "base/executor.h"

namespace vorp {

class WriteOrder {
 public:
  explicit WriteOrder(Executor& executor) : executor_(executor) {}

  // Held while a write runs; letting it go starts the next write of the same path.
  class Turn {
   public:
    Turn(WriteOrder& order, std::string key) : order_(&order), key_(std::move(key)) {}
    Turn(Turn&& other) noexcept : order_(std::exchange(other.order_, nullptr)), key_(std::move(other.key_)) {}
    Turn& operator=(Turn&&) = delete;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() {
      if (order_ != nullptr) order_->finish(key_);
    }

   private:
    WriteOrder* order_;
    std::string key_;
  };

  // Completes once every earlier write of `key` has finished.
  auto waitTurn(std::string key) {
    struct Awaiter {
      WriteOrder& order;
      std::string key;
      bool await_ready() { return order.waiting_.try_emplace(key).second; }
      void await_suspend(std::coroutine_handle<> waiter) { order.waiting_[key].push_back(waiter); }
      Turn await_resume() { return Turn(order, std::move(key)); }
    };
    return Awaiter{*this, std::move(key)};
  }

 private:
  void finish(const std::string& key);

  Executor& executor_;
  // A key is present while a write of it runs; its list holds the writes waiting behind it.
  std::map<std::string, std::deque<std::coroutine_handle<>>> waiting_;
};

}  // namespace vorp
