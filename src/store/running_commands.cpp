// Claims on running commands, and the waits for one to finish.
#include "store/running_commands.h"

#include <algorithm>

namespace vorp {

std::string_view alreadyRunning(CommandKind kind) {
  switch (kind) {
    case CommandKind::open:
      return "a project is already being opened";
    case CommandKind::save:
      return "this card is already being saved";
    case CommandKind::close:
      return "this card is already being closed";
    case CommandKind::store:
      return "a card is already being stored";
    case CommandKind::importBin:
      return "card dumps are already being imported";
    case CommandKind::deleteCard:
      return "a card is already being deleted";
  }
  // This line is reached only for a value outside the enumerators.
  return "it already runs";
}

// A moved-from claim holds no state and frees nothing. Otherwise the key is freed first. Then
// stable_partition moves this key's waiters behind the others and keeps the rest in order. Each of
// those waiters is resumed by a task posted to the executor, so it runs on a later turn, after
// this destructor returns.
RunningCommands::Claim::~Claim() {
  if (!state_) return;
  state_->running.erase(key_);
  // Woken from the loop, not from inside the ending command's frame.
  auto& waiting = state_->waiting;
  auto done = std::stable_partition(waiting.begin(), waiting.end(),
                                    [this](const auto& waiter) { return waiter.first != key_; });
  for (auto it = done; it != waiting.end(); ++it) executor_.post([waiter = it->second] { waiter.resume(); });
  waiting.erase(done, waiting.end());
}

std::optional<RunningCommands::Claim> RunningCommands::claim(CommandKind kind, std::uint64_t card) {
  Key key{kind, card};
  // A second claim of the same kind for the same card fails, because the set already holds the
  // key.
  if (!state_->running.insert(key).second) return std::nullopt;
  return Claim(state_, executor_, key);
}

bool RunningCommands::runs(CommandKind kind, std::uint64_t card) const {
  return state_->running.contains({kind, card});
}

bool RunningCommands::runsForAnyCard(CommandKind kind) const {
  return std::any_of(state_->running.begin(), state_->running.end(),
                     [kind](const Key& key) { return key.first == kind; });
}

Task<void> RunningCommands::finished(CommandKind kind, std::uint64_t card) {
  struct Wait {
    State& state;
    Key key;
    // When the command is not running, the awaiter goes on without suspending. Otherwise its
    // handle waits in the list until the claim's destructor posts its resumption.
    bool await_ready() const noexcept { return !state.running.contains(key); }
    void await_suspend(std::coroutine_handle<> waiter) { state.waiting.emplace_back(key, waiter); }
    void await_resume() const noexcept {}
  };
  // Named, not braced inside the co_await: g++ 12 destroys such a temporary twice.
  Wait wait{*state_, {kind, card}};
  co_await wait;
}

}  // namespace vorp
