// Formats log lines.
#include "host/services/log_line.h"

#include <cstdio>
#include <ctime>

namespace vorp {
namespace {

std::string utcTimestamp(std::chrono::system_clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  // For example, 1,500 ms after the epoch gives seconds 1 and millis 500.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[96];  // room for any int the compiler cannot rule out
  // For that time the text is "1970-01-01T00:00:01.500Z".
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// Each LF and CR becomes a backslash followed by n or r; every other byte, other control
// characters included, is copied unchanged.
void appendOnOneLine(std::string& line, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
}

}  // namespace

std::string formatLogLine(std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message, const std::optional<std::string>& location) {
  std::string line = utcTimestamp(time);
  line += ' ';
  line += level;
  line += ' ';
  // The location is escaped like the message, so neither of them can break the line.
  if (location) {
    line += '[';
    appendOnOneLine(line, *location);
    line += "] ";
  }
  appendOnOneLine(line, message);
  return line;
}

}  // namespace vorp
