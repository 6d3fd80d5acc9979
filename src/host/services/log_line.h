// The layout of one log line: "<UTC time> INFO [<location>] <message>", the location only when known.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorp {

// Line breaks inside the message are written as "\n" so that one call stays one line.
std::string formatLogLine(std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message, const std::optional<std::string>& location);

}  // namespace vorp
