// Makes a file or folder unwritable for the length of a test, even for root (whom permission bits do not
// stop): as root it sets the immutable flag, otherwise it clears the write bits. Both are undone at the end.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vorp {

class ReadOnlyEntry {
 public:
  explicit ReadOnlyEntry(std::string path) : path_(std::move(path)) { applied_ = setReadOnly(true); }
  ~ReadOnlyEntry() {
    if (applied_) setReadOnly(false);
  }
  ReadOnlyEntry(const ReadOnlyEntry&) = delete;
  ReadOnlyEntry& operator=(const ReadOnlyEntry&) = delete;

  // False when this file system or user cannot make the entry read-only: the test should skip.
  bool applied() const { return applied_; }

 private:
  bool setReadOnly(bool readOnly) {
    if (::geteuid() != 0) {
      struct stat info {};
      if (::stat(path_.c_str(), &info) != 0) return false;
      mode_t mode = readOnly ? (info.st_mode & ~0222) : (info.st_mode | 0200);
      return ::chmod(path_.c_str(), mode & 07777) == 0;
    }
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::string path_;
  bool applied_ = false;
};

}  // namespace vorp
