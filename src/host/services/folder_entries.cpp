// Listing folders, checking that a path leads somewhere, and removing entries.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "host/services/file_failures.h"
#include "host/services/file_system.h"
#include "host/services/utf8_text.h"

namespace vorp {
namespace {

// Deleter for the folder handle, so it is closed on every way out of listFolder, the throws inside
// the loop included.
struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

std::vector<DirectoryEntry> listFolder(const std::string& path, const std::string& shown) {
  std::unique_ptr<DIR, FolderCloser> folder(::opendir(path.c_str()));
  if (!folder) throw fileFailure(kListFailed, shown, errno);
  std::vector<DirectoryEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure, so errno is cleared first and only a
    // nonzero errno afterwards counts as a failure.
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) {
      if (errno != 0) throw fileFailure(kListFailed, shown, errno);
      break;
    }
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !isValidUtf8(name)) continue;
    struct stat info {};
    // Status is taken relative to the open folder without following links; an entry that vanished
    // or cannot be examined since readdir is skipped rather than failing the listing.
    if (::fstatat(::dirfd(folder.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    DirectoryEntry listed{.name = std::string(name)};
    // A link is reported only as a link, with isDirectory and isFile both false; anything else
    // that is not a folder, such as a device or pipe, counts as a file.
    if (S_ISLNK(info.st_mode)) {
      listed.isSymlink = true;
    } else {
      listed.isDirectory = S_ISDIR(info.st_mode);
      listed.isFile = !listed.isDirectory;
    }
    entries.push_back(std::move(listed));
  }
  return entries;
}

bool pathLeadsSomewhere(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link whose target is missing gives false.
  return ::stat(path.c_str(), &info) == 0;
}

void removeEntry(const std::string& path, const std::string& shown) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) throw fileFailure(kMetadataFailed, shown, errno);
  // A link is unlinked as a file, so what it leads to is never touched.
  const int result = S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  // rmdir refuses a folder that still has entries, so only empty folders go; the system's errno
  // travels in the failure.
  if (result != 0) throw fileFailure(kRemoveFailed, shown, errno);
}

}  // namespace vorp
