// The failure texts of the file services: "<what failed><path> with error: <system text> (os error <N>)".
#pragma once

#include <string>
#include <string_view>

#include "base/errors.h"

namespace vorp {

// What failed, each followed by the path.
inline constexpr std::string_view kOpenFailed = "failed to open file at path: ";
inline constexpr std::string_view kReadFailed = "failed to read file as text at path: ";
inline constexpr std::string_view kWriteFailed = "failed to write bytes to file at path: ";
inline constexpr std::string_view kListFailed = "failed to read directory at path: ";
inline constexpr std::string_view kMetadataFailed = "failed to get metadata of path: ";
inline constexpr std::string_view kRemoveFailed = "failed to remove path: ";
inline constexpr std::string_view kNoBaseName = "path does not have a basename";
inline constexpr std::string_view kUnknownPath = "unknown path";

// The system's description of an error code followed by " (os error <code>)".
std::string osErrorText(int code);

// The failure for `what` at `shownPath` (the path as the caller passed it) with the given error code.
HostFailure fileFailure(std::string_view what, std::string_view shownPath, int code);
// The same for a refusal that no error code of the system describes.
HostFailure fileFailure(std::string_view what, std::string_view shownPath, std::string_view description);

}  // namespace vorp
