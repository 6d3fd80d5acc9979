// The texts of requests the services refuse before doing anything: missing or malformed arguments, unsafe
// paths. The bridge builds its argument texts here too, so every such text comes from one place.
#pragma once

#include <string>
#include <string_view>

namespace vorp {

// A path with a ".." component: the write services fail with this text alone.
inline constexpr std::string_view kUnsafePathRefusal =
    "Unsafe PathBuf: cannot traverse directory, rewrite the path without the use of `../`";
// A path holding a NUL character, which no file can be named by: the write services fail with this text
// alone.
inline constexpr std::string_view kNulPathRefusal = "path contains a NUL character";

// Texts of the write requests' transport (the path travels in a header, the bytes as the body).
inline constexpr std::string_view kMissingFilePath = "missing file path";
inline constexpr std::string_view kPathNotUtf8 = "path is not a valid UTF-8";
inline constexpr std::string_view kUnexpectedInvokeBody = "unexpected invoke body";

// "command <command> missing required key <key>"
std::string missingKeyText(std::string_view command, std::string_view key);

// "invalid args `<argument>` for command `<command>`: <reason>"
std::string invalidArgumentText(std::string_view command, std::string_view argument, std::string_view reason);

// The text between double quotes, each backslash and double quote escaped (and a NUL written as \0).
std::string quotedText(std::string_view text);

// The argument fault of a text argument whose value was refused:
// "invalid args `<argument>` for command `<command>`: invalid value: string "<value>", expected <expected>"
std::string invalidStringValueText(std::string_view command, std::string_view argument,
                                   std::string_view value, std::string_view expected);

}  // namespace vorp
