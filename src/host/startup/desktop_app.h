// The running editor: the page served from the asset table, the bridge in front of the services and the
// store, the store's updates pushed to the page, and the question before closing over unsaved cards.
#pragma once

#include <memory>

#include "host/bridge/app_store_commands.h"
#include "host/bridge/bridge.h"
#include "host/config/app_context.h"
#include "host/window/desktop_platform.h"

namespace vorp {

class DesktopApp final : public WindowEvents {
 public:
  DesktopApp(const AppContext& context, DesktopPlatform& platform, Executor& executor, std::string invokeKey);

  PageResponse answerPage(std::string_view url) override;
  bool invoke(const EndpointMessage& message, const CallSender& sender,
              std::function<void(InvokeReply)> answer) override;
  void closeRequested() override;

 private:
  Task<void> askBeforeClosing();

  const AppContext& context_;
  DesktopPlatform& platform_;
  AppStore store_;
  AppStoreCommands storeCommands_;
  CommandRouter router_;
  Bridge bridge_;
  bool asking_ = false;
};

// The script that hands one snapshot to the page: its JSON as a string for the page to parse, which is
// several times quicker than an object literal.
std::string storeUpdateScript(const std::string& snapshotJson);

}  // namespace vorp
