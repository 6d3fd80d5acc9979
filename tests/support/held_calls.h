// A gate for the calls of a test double: while it is closed for a path (or for every call), a call waits on
// the loop until the test opens the gate, so the test can act while the call is still under way.
#pragma once

#include <coroutine>
#include <set>
#include <string>
#include <vector>

#include "base/executor.h"

namespace vorp {

class HeldCalls {
 public:
  void hold(std::string path) { paths_.insert(std::move(path)); }
  void holdAll() { all_ = true; }
  // Lets every waiting call go on (on the loop's next turns) and stops holding.
  void release(Executor& executor) {
    paths_.clear();
    all_ = false;
    for (std::coroutine_handle<> call : waiting_) executor.post([call] { call.resume(); });
    waiting_.clear();
  }
  std::size_t waitingCount() const { return waiting_.size(); }

  // What a call awaits before it runs: ready at once unless it is held.
  struct Pass {
    HeldCalls& gate;
    bool held;
    bool await_ready() const noexcept { return !held; }
    void await_suspend(std::coroutine_handle<> call) { gate.waiting_.push_back(call); }
    void await_resume() const noexcept {}
  };
  Pass pass(const std::string& path = {}) { return {*this, all_ || paths_.contains(path)}; }

 private:
  bool all_ = false;
  std::set<std::string> paths_;
  std::vector<std::coroutine_handle<>> waiting_;
};

}  // namespace vorp
