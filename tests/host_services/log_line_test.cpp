// The layout of log lines, and that logging always completes.
#include "host/services/log_line.h"

#include <gtest/gtest.h>

#include "base/plain_loop.h"
#include "host/services/local_services.h"

namespace vorp {
namespace {

// The time point has a non-zero millisecond part, so the expected text must show it as three
// digits after the seconds, before the trailing Z.
const auto kSomeTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(1765827000123));

TEST(LogLine, HoldsTimeLevelLocationAndMessageOnOneLine) {
  EXPECT_EQ(formatLogLine(kSomeTime, "INFO", "library listed", "listLibrary (store.ts:10:3)"),
            "2025-12-15T19:30:00.123Z INFO [listLibrary (store.ts:10:3)] library listed");
  // With no location the bracketed part is left out, and a newline or carriage return is written
  // as a backslash escape so one message never spans lines.
  EXPECT_EQ(formatLogLine(kSomeTime, "INFO", "two\nlines\r", std::nullopt),
            "2025-12-15T19:30:00.123Z INFO two\\nlines\\r");
}

TEST(LogLine, LoggingCompletesForEveryMessage) {
  PlainLoop loop;
  LocalServices services(loop);
  // An empty message and a message with a location must both finish; the test fails only if a run
  // blocks or throws.
  loop.run(services.logInfo(""));
  loop.run(services.logInfo("with location", "main"));
  SUCCEED();
}

}  // namespace
}  // namespace vorp
