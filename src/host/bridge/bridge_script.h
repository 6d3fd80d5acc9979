// The script the host runs in the page at document start, before any of the page's own: it defines
// `osFacts` and `shellBridge`, neither of which the page can replace or change.
#pragma once

#include <string>
#include <string_view>

namespace vorp {

// The script with the per-run key, the command endpoint and the facts (as JSON) filled in.
std::string bridgeScript(std::string_view invokeKey, std::string_view osFactsJson);

}  // namespace vorp
