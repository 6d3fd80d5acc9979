// Reads the user's folders from the environment, falling back on the password database.
#include "host/services/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vorp {
namespace {

// An unset variable and one set to the empty string both give none, so callers fall through to the
// next source.
std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> passwordDatabaseHome() {
  // sysconf gives -1 when the system sets no size limit; the buffer then falls back to 16384
  // bytes.
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // Either an error code or no entry for this user id gives none.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  if (found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> userHomeFolder() {
  if (auto home = environmentValue("HOME")) return home;
  return passwordDatabaseHome();
}

// Takes the home already looked up, so one lookup of $HOME and the password database serves both
// folders.
std::optional<std::string> userDataHome(const std::optional<std::string>& home) {
  // A relative XDG_DATA_HOME is invalid and to be ignored.
  if (auto dataHome = environmentValue("XDG_DATA_HOME"); dataHome && dataHome->front() == '/')
    return dataHome;
  if (!home) return std::nullopt;
  return *home + "/.local/share";
}

}  // namespace vorp
