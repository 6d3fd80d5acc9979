// The commands the page's window is granted: fixed when the program is built, resolved once at start-up
// into one entry per command, each bound to the window "main" and to the program's own pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorp {

inline constexpr std::string_view kMainWindowLabel = "main";

struct CommandGrant {
  std::string command;      // "group|name"
  std::string windowLabel;  // the window it is granted to
  bool localOnly = true;    // only the program's own pages
};

class PermissionSet {
 public:
  explicit PermissionSet(std::vector<CommandGrant> granted, std::vector<std::string> denied = {})
      : granted_(std::move(granted)), denied_(std::move(denied)) {}

  // Denied entries refuse first; then one granted entry matching the window and the origin admits.
  bool admits(std::string_view command, std::string_view windowLabel, bool isLocal) const;

  const std::vector<CommandGrant>& granted() const { return granted_; }

 private:
  std::vector<CommandGrant> granted_;
  std::vector<std::string> denied_;
};

// The program's set: the folder, path, file, dialog and log services, and the store's group.
PermissionSet grantedPermissions();

}  // namespace vorp
