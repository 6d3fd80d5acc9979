// The application store behind the bridge's store group.
#pragma once

#include "host/bridge/store_commands.h"
#include "store/app_store.h"

namespace vorp {

// Forwards each store call from the bridge unchanged to the AppStore it holds by reference, so
// that store must outlive this object.
class AppStoreCommands final : public StoreCommands {
 public:
  explicit AppStoreCommands(AppStore& store) : store_(store) {}
  std::string snapshotJson() const override { return store_.snapshotJson(); }
  void command(std::string_view action, const nlohmann::json& args) override { store_.command(action, args); }
  std::optional<std::string> query(std::string_view name, const nlohmann::json& args) const override {
    return store_.query(name, args);
  }

 private:
  AppStore& store_;
};

}  // namespace vorp
