// The groups of commands the host offers the page and the dispatch of an admitted call to its service:
// folders and paths, files, dialogs, the log, and the store.
#pragma once

#include <string_view>

#include "base/task.h"
#include "host/access/access_check.h"
#include "host/bridge/bridge_protocol.h"
#include "host/bridge/store_commands.h"
#include "platform/host_services.h"

namespace vorp {

class CommandRouter : public CommandRegistry {
 public:
  CommandRouter(HostServices& services, StoreCommands& store) : services_(services), store_(store) {}

  bool offersGroup(std::string_view group) const override;
  bool knowsCommand(std::string_view group, std::string_view name) const override;

  // Runs the call's service; every failure becomes a failure answer with its text.
  Task<InvokeReply> run(InvokeRequest request);

 private:
  Task<InvokeReply> runService(const InvokeRequest& request);
  Task<InvokeReply> runWrite(const InvokeRequest& request);
  InvokeReply runStore(const InvokeRequest& request);

  HostServices& services_;
  StoreCommands& store_;
};

}  // namespace vorp
