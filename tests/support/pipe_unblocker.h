// For tests of reads that must not wait on a named pipe: should a read still wait in the open of the pipe
// after a few seconds, this opens and closes the pipe's writing end, again every second, so that the test
// fails on its results instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vorp {

class PipeUnblocker {
 public:
  explicit PipeUnblocker(std::string path)
      : thread_([this, path = std::move(path)] {
          std::unique_lock lock(mutex_);
          auto wait = std::chrono::seconds(5);
          while (!wake_.wait_for(lock, wait, [this] { return done_; })) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            wait = std::chrono::seconds(1);
          }
        }) {}
  ~PipeUnblocker() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  PipeUnblocker(const PipeUnblocker&) = delete;
  PipeUnblocker& operator=(const PipeUnblocker&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace vorp
