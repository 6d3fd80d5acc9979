// The page's copy of the store's state, kept as the page keeps it: a whole snapshot with each update applied
// to it (docs/store-protocol.md). An update that does not apply to the state it is given is a fault.
#pragma once

#include <nlohmann/json.hpp>

namespace vorp {

// The state after `update`; throws std::runtime_error when the update does not build on `state` or its
// changes do not fit it.
nlohmann::json applyUpdate(const nlohmann::json& state, const nlohmann::json& update);

}  // namespace vorp
