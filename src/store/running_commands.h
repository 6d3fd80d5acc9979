// The commands that are running now and must not run twice at once: a second STORE, OPEN or close of the
// same card while the first still waits for its question, dialog or write would ask twice and write twice.
// A command claims its kind (for one card, or for the whole library) for as long as it runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/executor.h"
#include "base/task.h"

namespace vorp {

enum class CommandKind { open, save, close, store, importBin, deleteCard };

// Why a second command of the kind is refused, as the log says it.
std::string_view alreadyRunning(CommandKind kind);

class RunningCommands {
 public:
  // Card 0 stands for the library: a command that is not about one card.
  using Key = std::pair<CommandKind, std::uint64_t>;

 private:
  struct State {
    std::set<Key> running;
    std::vector<std::pair<Key, std::coroutine_handle<>>> waiting;
  };

 public:
  explicit RunningCommands(Executor& executor) : executor_(executor) {}

  // Held by the running command; its end (even by a failure) frees the kind again.
  class Claim {
   public:
    Claim(Claim&& other) noexcept
        : state_(std::move(other.state_)), executor_(other.executor_), key_(other.key_) {}
    Claim& operator=(Claim&&) = delete;
    Claim(const Claim&) = delete;
    ~Claim();

   private:
    friend class RunningCommands;
    Claim(std::shared_ptr<State> state, Executor& executor, Key key)
        : state_(std::move(state)), executor_(executor), key_(key) {}
    std::shared_ptr<State> state_;
    Executor& executor_;
    Key key_;
  };

  // None while a command of the kind already runs for the card.
  std::optional<Claim> claim(CommandKind kind, std::uint64_t card = 0);
  bool runs(CommandKind kind, std::uint64_t card = 0) const;
  bool runsForAnyCard(CommandKind kind) const;
  // Completes on a later turn of the loop once the kind no longer runs for the card (at once when it does
  // not run now). Another command may claim it again before the waiter goes on.
  Task<void> finished(CommandKind kind, std::uint64_t card);

 private:
  Executor& executor_;
  // Shared with the claims, so a command frame that ends after the store is gone still frees nothing wrong.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vorp
