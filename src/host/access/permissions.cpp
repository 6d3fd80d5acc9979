// The program's permission set.
#include "host/access/permissions.h"

#include <algorithm>

#include "host/bridge/store_actions.h"
#include "host/services/command_names.h"

namespace vorp {

// A command in the denied list is refused whatever it is granted. Otherwise it needs a grant
// matching both the command and the window label exactly, and a call from outside the program's
// pages passes only a grant whose localOnly is false.
bool PermissionSet::admits(std::string_view command, std::string_view windowLabel, bool isLocal) const {
  if (std::find(denied_.begin(), denied_.end(), command) != denied_.end()) return false;
  return std::any_of(granted_.begin(), granted_.end(), [&](const CommandGrant& grant) {
    return grant.command == command && grant.windowLabel == windowLabel && (isLocal || !grant.localOnly);
  });
}

// Every grant made here is bound to the main window and marked localOnly, and no denied list is
// passed, so admits refuses any other window and any non-local page. Store entries are built as
// "group|name", the form in which calls name their commands.
PermissionSet grantedPermissions() {
  namespace c = commands;
  const std::string_view services[] = {
      c::kResolveAppLocalDataDir,
      c::kResolveHomeDir,
      c::kJoinPath,
      c::kBaseName,
      c::kFileExists,
      c::kListDirectory,
      c::kReadFileBytes,
      c::kReadFileText,
      c::kRemoveFile,
      c::kWriteFileBytes,
      c::kWriteFileText,
      c::kOpenFileDialog,
      c::kSaveFileDialog,
      c::kShowMessage,
      c::kAskYesNo,
      c::kLogInfo,
  };
  std::vector<CommandGrant> granted;
  auto grant = [&](std::string command) {
    granted.push_back({std::move(command), std::string(kMainWindowLabel), true});
  };
  for (std::string_view command : services) grant(std::string(command));
  const std::string store = std::string(kStoreGroup) + "|";
  grant(store + std::string(kStoreSnapshot));
  grant(store + std::string(kStoreSampleColumns));
  for (std::string_view action : kStoreActions) grant(store + std::string(action));
  return PermissionSet(std::move(granted));
}

}  // namespace vorp
