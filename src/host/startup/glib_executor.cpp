// Posting onto the default GLib main context and running jobs on a GThreadPool.
#include "host/startup/glib_executor.h"

#include <stdexcept>

namespace vorp {
namespace {

struct Posted {
  std::shared_ptr<std::atomic<bool>> alive;
  std::function<void()> fn;
};

gboolean runPosted(gpointer data) {
  auto* posted = static_cast<Posted*>(data);
  if (*posted->alive) posted->fn();
  return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) {
  delete static_cast<Posted*>(data);
}

void postIdle(const std::shared_ptr<std::atomic<bool>>& alive, std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new Posted{alive, std::move(fn)}, freePosted);
}

struct WorkerJob {
  std::shared_ptr<std::atomic<bool>> alive;
  std::function<void()> work;
  std::function<void()> done;
};

void freeJob(gpointer data) {
  delete static_cast<WorkerJob*>(data);
}

}  // namespace

GLibLoopExecutor::GLibLoopExecutor(int workerThreads) {
  GError* error = nullptr;
  pool_ = g_thread_pool_new_full(&GLibLoopExecutor::runJob, nullptr, freeJob, workerThreads, FALSE, &error);
  if (!pool_) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot start the worker threads: " + message);
  }
}

GLibLoopExecutor::~GLibLoopExecutor() {
  *alive_ = false;
  // Frees the queued jobs now and the pool itself when its last running job has ended.
  g_thread_pool_free(pool_, TRUE, FALSE);
}

void GLibLoopExecutor::post(std::function<void()> fn) {
  postIdle(alive_, std::move(fn));
}

void GLibLoopExecutor::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runPosted,
                     new Posted{alive_, std::move(fn)}, freePosted);
}

void GLibLoopExecutor::runOnWorker(std::function<void()> work, std::function<void()> done) {
  g_thread_pool_push(pool_, new WorkerJob{alive_, std::move(work), std::move(done)}, nullptr);
}

void GLibLoopExecutor::runJob(gpointer data, gpointer) {
  auto* job = static_cast<WorkerJob*>(data);
  job->work();
  // Never touches the executor, which may be gone by now; the loop checks again before it runs `done`.
  if (*job->alive) postIdle(job->alive, std::move(job->done));
  delete job;
}

}  // namespace vorp
