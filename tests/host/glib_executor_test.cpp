// The desktop program's executor: jobs on workers, their ends on the GLib loop, and closing while workers
// are still busy (a read that never ends must not keep the program from exiting).
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "host/startup/glib_executor.h"

namespace vorp {
namespace {

using namespace std::chrono_literals;

// Runs the default main context until the condition holds; false when 30 s pass without it.
bool runLoopUntil(const std::function<bool()>& condition) {
  bool gaveUp = false;
  guint guard = g_timeout_add_seconds(
      30,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &gaveUp);
  while (!condition() && !gaveUp) g_main_context_iteration(nullptr, TRUE);
  if (!gaveUp) g_source_remove(guard);
  return condition();
}

// Everything a closed executor could still hand to the loop has had its chance once a later executor's job
// has come back through it.
void letTheLoopRun() {
  GLibLoopExecutor later(1);
  bool back = false;
  later.runOnWorker([] {}, [&] { back = true; });
  ASSERT_TRUE(runLoopUntil([&] { return back; }));
}

TEST(GLibLoopExecutor, RunsWorkOnAWorkerAndItsEndOnTheLoop) {
  GLibLoopExecutor executor;
  std::thread::id workThread;
  std::thread::id doneThread;
  executor.runOnWorker([&] { workThread = std::this_thread::get_id(); },
                       [&] { doneThread = std::this_thread::get_id(); });
  ASSERT_TRUE(runLoopUntil([&] { return doneThread != std::thread::id(); }));
  EXPECT_NE(workThread, std::this_thread::get_id());
  EXPECT_EQ(doneThread, std::this_thread::get_id());
}

TEST(GLibLoopExecutor, ClosesAtOnceWhileAJobIsHeld) {
  auto executor = std::make_unique<GLibLoopExecutor>(1);
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<bool> ended;  // true when the test let the job go, false when the job gave up waiting
  std::atomic<bool> queuedRan = false;
  bool doneRan = false;
  executor->runOnWorker(
      [&] {
        started.set_value();
        ended.set_value(released.wait_for(30s) == std::future_status::ready);
      },
      [&] { doneRan = true; });
  executor->runOnWorker([&] { queuedRan = true; }, [&] { doneRan = true; });
  started.get_future().wait();

  executor.reset();  // the one worker is still held
  release.set_value();
  EXPECT_TRUE(ended.get_future().get()) << "closing waited for the held job";

  letTheLoopRun();
  EXPECT_FALSE(queuedRan) << "a queued job started after closing";
  EXPECT_FALSE(doneRan) << "a job's end ran on the loop after closing";
}

TEST(GLibLoopExecutor, NothingPostedRunsAfterClosing) {
  auto executor = std::make_unique<GLibLoopExecutor>(1);
  int ran = 0;
  executor->post([&] { ++ran; });
  executor->postAfter(0ms, [&] { ++ran; });
  executor.reset();
  letTheLoopRun();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace vorp
