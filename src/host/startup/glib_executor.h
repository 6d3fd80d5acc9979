// The Executor of the desktop program: the GLib main loop of the main thread, with a small pool of worker
// threads. post and postAfter may be called from any thread.
#pragma once

#include <glib.h>

#include "base/executor.h"

namespace vorp {

class GLibLoopExecutor final : public Executor {
 public:
  explicit GLibLoopExecutor(int workerThreads = 4);
  ~GLibLoopExecutor() override;  // waits for running worker jobs
  GLibLoopExecutor(const GLibLoopExecutor&) = delete;
  GLibLoopExecutor& operator=(const GLibLoopExecutor&) = delete;

  void post(std::function<void()> fn) override;
  void postAfter(std::chrono::milliseconds delay, std::function<void()> fn) override;
  void runOnWorker(std::function<void()> work, std::function<void()> done) override;

 private:
  static void runJob(gpointer job, gpointer executor);
  GThreadPool* pool_;
};

}  // namespace vorp
