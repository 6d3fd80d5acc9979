// The platform-free rules of the file dialogs: where they start, how a filter matches, and the default
// extension of the save dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_services.h"

namespace vorp {

struct DialogStart {
  std::optional<std::string> folder;  // none: where the system chooses
  std::string fileName;               // pre-filled name; empty for none
};

enum class PathKind { folder, file, nothing };

// An existing folder starts there; a file, or nothing, starts in its parent with its name filled in; a
// folder that does not exist is ignored.
DialogStart dialogStartOf(const std::optional<std::string>& defaultPath,
                          const std::function<PathKind(const std::string&)>& kindOf);

// "*.ext" matching without regard to case, as a glob ("*.[wW][aA][vV]").
std::string caseInsensitivePattern(std::string_view extension);

// The filters a dialog offers: the given ones, or "All Files" ("*.*") when there are none.
std::vector<FileFilter> offeredFilters(const std::optional<std::vector<FileFilter>>& filters);

// The chosen path with the first filter's first extension added when its name has none.
std::string withDefaultExtension(const std::string& path,
                                 const std::optional<std::vector<FileFilter>>& filters);

}  // namespace vorp
