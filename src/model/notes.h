// Note names, file stems and parent folders: small stateless helpers shared by the readers and the store.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_services.h"

namespace vorp {

std::optional<std::string> keyToNoteName(double key);
// A key number (possibly NaN) or none.
std::optional<double> noteNameToKey(std::string_view text);
std::optional<std::string> fileStem(std::string_view path);
std::string parentDir(std::string_view path);
std::vector<FileFilter> projectFileFilters();

}  // namespace vorp
