// The task type, whenAll, spawn and the plain loop's workers and virtual timers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "base/errors.h"
#include "base/executor.h"
#include "base/plain_loop.h"
#include "base/task.h"

namespace vorp {
namespace {

Task<int> failLater(PlainLoop& loop, std::string message) {
  // The one virtual millisecond makes the throw happen after a real suspension, not during the
  // first resume.
  co_await sleepFor(loop, std::chrono::milliseconds(1));
  throw VorpError(message);
}

TEST(Task, IsLazyUntilAwaited) {
  bool started = false;
  auto body = [&]() -> Task<int> {
    started = true;
    co_return 1;
  };
  PlainLoop loop;
  // Calling body only creates the task. Its code runs when loop.run drives it.
  Task<int> task = body();
  EXPECT_FALSE(started);
  EXPECT_EQ(loop.run(std::move(task)), 1);
  EXPECT_TRUE(started);
}

TEST(Task, CarriesExceptionsToTheAwaiter) {
  PlainLoop loop;
  auto outer = [&]() -> Task<std::string> {
    try {
      // The exception thrown inside failLater is rethrown at this co_await, so the catch below
      // sees it.
      co_await failLater(loop, "broken");
    } catch (const VorpError& error) {
      co_return std::string(error.what());
    }
    co_return "not reached";
  };
  EXPECT_EQ(loop.run(outer()), "broken");
}

TEST(Task, RunsUpToTheFirstWaitWithoutYielding) {
  PlainLoop loop;
  int step = 0;
  auto action = [&]() -> Task<void> {
    step = 1;
    co_await sleepFor(loop, std::chrono::milliseconds(10));
    step = 2;
  };
  // spawn must run the body at once up to its first wait, which is why step is already 1.
  spawn(action());
  EXPECT_EQ(step, 1);
  loop.runUntilIdle();
  EXPECT_EQ(step, 2);
  // The clock reading exactly 10 shows runUntilIdle jumped the loop's virtual time to the timer's
  // deadline.
  EXPECT_EQ(loop.now().count(), 10);
}

TEST(Task, LongSynchronousChainsDoNotGrowTheStack) {
  PlainLoop loop;
  auto leaf = []() -> Task<int> { co_return 1; };
  auto chain = [&]() -> Task<int> {
    int sum = 0;
    // Each leaf finishes without suspending. The test only passes if resuming the awaiter does not
    // add a stack frame per iteration across 200,000 of them.
    for (int i = 0; i < 200000; ++i) sum += co_await leaf();
    co_return sum;
  };
  EXPECT_EQ(loop.run(chain()), 200000);
}

TEST(WhenAll, GivesResultsInTaskOrderWhateverTheFinishOrder) {
  PlainLoop loop;
  auto slow = [&](int value, int ms) -> Task<int> {
    co_await sleepFor(loop, std::chrono::milliseconds(ms));
    co_return value;
  };
  std::vector<Task<int>> tasks;
  tasks.push_back(slow(1, 30));
  tasks.push_back(slow(2, 10));
  tasks.push_back(slow(3, 20));
  EXPECT_EQ(loop.run(whenAll(std::move(tasks))), (std::vector<int>{1, 2, 3}));
  // 30 is the longest single wait; one after another would have taken 60.
  EXPECT_EQ(loop.now().count(), 30);  // side by side, not one after another
}

TEST(WhenAll, FailsWithTheFirstFailureAfterAllHaveFinished) {
  PlainLoop loop;
  int finished = 0;
  auto task = [&](int ms, bool fail) -> Task<int> {
    co_await sleepFor(loop, std::chrono::milliseconds(ms));
    ++finished;
    if (fail) throw VorpError("failed after " + std::to_string(ms));
    co_return ms;
  };
  std::vector<Task<int>> tasks;
  // Failures happen in time order 10 then 30, while the 30 ms task is first in the vector. The
  // expected message shows that the earliest failure in time is reported.
  tasks.push_back(task(30, true));
  tasks.push_back(task(10, true));
  tasks.push_back(task(50, false));
  try {
    loop.run(whenAll(std::move(tasks)));
    FAIL() << "expected a failure";
  } catch (const VorpError& error) {
    EXPECT_STREQ(error.what(), "failed after 10");
  }
  // All three counted, so whenAll waits for the 50 ms success before rethrowing.
  EXPECT_EQ(finished, 3);
}

TEST(WhenAll, OfNothingAndOfTasksThatNeverWait) {
  PlainLoop loop;
  // An empty list must finish with an empty result rather than wait forever.
  EXPECT_TRUE(loop.run(whenAll(std::vector<Task<int>>{})).empty());
  auto now = [](int value) -> Task<int> { co_return value; };
  std::vector<Task<int>> tasks;
  tasks.push_back(now(4));
  tasks.push_back(now(5));
  EXPECT_EQ(loop.run(whenAll(std::move(tasks))), (std::vector<int>{4, 5}));
}

TEST(Spawn, HandsAFailureToItsSink) {
  PlainLoop loop;
  std::string seen;
  auto failing = [&]() -> Task<void> { co_await failLater(loop, "lost?"); };
  // The sink receives the exception_ptr. failureText prefixes a VorpError with "Error: ".
  spawn(failing(), [&](std::exception_ptr failure) { seen = failureText(failure); });
  loop.runUntilIdle();
  EXPECT_EQ(seen, "Error: lost?");
}

TEST(OnWorker, RunsOffTheLoopThreadAndResumesOnIt) {
  PlainLoop loop;
  auto loopThread = std::this_thread::get_id();
  auto action = [&]() -> Task<bool> {
    // The lambda's return value travels back through the co_await. The comparison after it checks
    // that the task resumed on the loop thread.
    auto workerThread = co_await onWorker(loop, [] { return std::this_thread::get_id(); });
    co_return workerThread != loopThread && std::this_thread::get_id() == loopThread;
  };
  EXPECT_TRUE(loop.run(action()));
}

TEST(OnWorker, CarriesTheWorkersException) {
  PlainLoop loop;
  // The worker's exception must arrive as HostFailure, keeping its own type rather than a generic
  // one.
  auto action = [&]() -> Task<void> { co_await onWorker(loop, [] { throw HostFailure("disk gone"); }); };
  try {
    loop.run(action());
    FAIL();
  } catch (const HostFailure& failure) {
    EXPECT_STREQ(failure.what(), "disk gone");
  }
}

TEST(FailureText, FollowsTheKindOfTheFailure) {
  // Expected prefixes: "Error: " for VorpError and for other std::exception types, "SyntaxError: "
  // for JsonSyntaxError, and none for HostFailure.
  auto text = [](auto error) { return failureText(std::make_exception_ptr(error)); };
  EXPECT_EQ(text(VorpError("Invalid WAV file")), "Error: Invalid WAV file");
  EXPECT_EQ(text(JsonSyntaxError("Unexpected token")), "SyntaxError: Unexpected token");
  EXPECT_EQ(text(HostFailure("failed to open file at path: x")), "failed to open file at path: x");
  EXPECT_EQ(text(std::runtime_error("other")), "Error: other");
}

}  // namespace
}  // namespace vorp
