// Posting onto the default GLib main context and running jobs on a GThreadPool.
#include "host/startup/glib_executor.h"

#include <stdexcept>

namespace vorp {
namespace {

struct Posted {
  std::function<void()> fn;
};

gboolean runPosted(gpointer data) {
  static_cast<Posted*>(data)->fn();
  return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) {
  delete static_cast<Posted*>(data);
}

struct WorkerJob {
  std::function<void()> work;
  std::function<void()> done;
};

}  // namespace

GLibLoopExecutor::GLibLoopExecutor(int workerThreads) {
  GError* error = nullptr;
  pool_ = g_thread_pool_new(&GLibLoopExecutor::runJob, this, workerThreads, FALSE, &error);
  if (!pool_) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot start the worker threads: " + message);
  }
}

GLibLoopExecutor::~GLibLoopExecutor() {
  g_thread_pool_free(pool_, FALSE, TRUE);
}

void GLibLoopExecutor::post(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new Posted{std::move(fn)}, freePosted);
}

void GLibLoopExecutor::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runPosted,
                     new Posted{std::move(fn)}, freePosted);
}

void GLibLoopExecutor::runOnWorker(std::function<void()> work, std::function<void()> done) {
  g_thread_pool_push(pool_, new WorkerJob{std::move(work), std::move(done)}, nullptr);
}

void GLibLoopExecutor::runJob(gpointer data, gpointer executor) {
  auto* job = static_cast<WorkerJob*>(data);
  job->work();
  static_cast<GLibLoopExecutor*>(executor)->post(std::move(job->done));
  delete job;
}

}  // namespace vorp
