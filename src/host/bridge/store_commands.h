// What the bridge needs of the application store: its snapshot, its actions and its one query. The real
// store fills it (app_store_commands.h); tests use their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorp {

class StoreCommands {
 public:
  virtual ~StoreCommands() = default;
  virtual std::string snapshotJson() const = 0;
  virtual void command(std::string_view action, const nlohmann::json& args) = 0;
  // The answer's JSON text; none for an unknown query or bad arguments.
  virtual std::optional<std::string> query(std::string_view name, const nlohmann::json& args) const = 0;
};

}  // namespace vorp
