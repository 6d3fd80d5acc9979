// A disk that fills up after a few kilobytes, for tests of writes that run out of room: a tmpfs of its own,
// mounted in a child process with a mount namespace of its own, so that nothing outside the child sees it.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace vorp {

// Runs `body` in the child with a tmpfs of `bytes` bytes mounted at the (existing) folder and gives back the
// text body returned, or the message of what it threw. None when the system allows no such mount (for a
// user who is not root).
inline std::optional<std::string> onSmallDisk(const std::string& folder, std::size_t bytes,
                                              const std::function<std::string()>& body) {
  constexpr int kCannotMount = 77;
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string options = "size=" + std::to_string(bytes);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      ::_exit(kCannotMount);
    }
    std::string report;
    try {
      report = body();
    } catch (const std::exception& failure) {
      report = std::string("threw: ") + failure.what();
    }
    for (std::size_t at = 0; at < report.size();) {
      const ssize_t count = ::write(channel[1], report.data() + at, report.size() - at);
      if (count <= 0) ::_exit(1);
      at += static_cast<std::size_t>(count);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char chunk[4096];
  for (ssize_t count; (count = ::read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, count);
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return "no child";
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(status);
  return report;
}

}  // namespace vorp
