// The Executor of the desktop program: the GLib main loop of the main thread, with a small pool of worker
// threads. post and postAfter may be called from any thread.
#pragma once

#include <glib.h>

#include <atomic>
#include <memory>

#include "base/executor.h"

namespace vorp {

class GLibLoopExecutor final : public Executor {
 public:
  explicit GLibLoopExecutor(int workerThreads = 4);
  // Returns at once, whatever the workers are doing: queued jobs never start, a running job is left to end
  // on its own, and nothing posted or finished after this point runs on the loop.
  ~GLibLoopExecutor() override;
  GLibLoopExecutor(const GLibLoopExecutor&) = delete;
  GLibLoopExecutor& operator=(const GLibLoopExecutor&) = delete;

  void post(std::function<void()> fn) override;
  void postAfter(std::chrono::milliseconds delay, std::function<void()> fn) override;
  void runOnWorker(std::function<void()> work, std::function<void()> done) override;

 private:
  // Shared with every job and posted call, so that those outliving the executor can tell it is gone.
  using Alive = std::shared_ptr<std::atomic<bool>>;

  static void runJob(gpointer job, gpointer unused);

  Alive alive_ = std::make_shared<std::atomic<bool>>(true);
  GThreadPool* pool_;
};

}  // namespace vorp
