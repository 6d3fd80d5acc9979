// Builds the file services' failure texts from the system's error codes.
#include "host/services/file_failures.h"

#include <cstring>

namespace vorp {

// The returned pointer is used rather than buffer, since this form of strerror_r may give a fixed
// text without filling buffer.
std::string osErrorText(int code) {
  char buffer[256];
  const char* description = strerror_r(code, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(code) + ")";
}

// The code becomes text first, so both overloads share one format.
HostFailure fileFailure(std::string_view what, std::string_view shownPath, int code) {
  return fileFailure(what, shownPath, osErrorText(code));
}

// For example (kOpenFailed, "a.txt", "X") gives "failed to open file at path: a.txt with error:
// X".
HostFailure fileFailure(std::string_view what, std::string_view shownPath, std::string_view description) {
  std::string text(what);
  text += shownPath;
  text += " with error: ";
  text += description;
  return HostFailure(text);
}

}  // namespace vorp
