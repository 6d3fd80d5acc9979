// An SFZ file's text as the reader sees it: "#include" lines replaced by the included files, then comments
// removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/task.h"
#include "platform/host_services.h"

namespace vorp {

// The text with every "#include" line replaced by the included file's text, recursively; logs "reading " and
// "includePath: " lines. Include names are relative to the folder of the file holding the line. Fails on an
// include chain that comes back to a file already in it, nests more than 32 deep, follows more than 10,000
// includes in all or takes in more than 64 MiB of included text.
Task<std::string> loadSfzText(HostServices& services, std::string path);

// The file name of an "#include" line: its second piece at single blanks, trimmed, without its first and last
// characters (the quotes). None when the line has no second piece.
std::optional<std::string> sfzIncludeName(std::string_view line);

// Block comments ("/*" to the nearest "*/") first, leaving nothing, then line comments ("//" to the line's
// end).
std::string removeSfzComments(std::string_view text);

}  // namespace vorp
