// The host side of the bridge: every call passes the access check, then runs on its service; the answer
// goes back exactly once, unless the call is dropped for a wrong key.
#pragma once

#include <functional>

#include "host/access/access_check.h"
#include "host/bridge/command_router.h"

namespace vorp {

class Bridge {
 public:
  Bridge(AccessCheck check, CommandRouter& router) : check_(std::move(check)), router_(router) {}

  // Checks the call on its headers alone, so the body of a call that is dropped or refused is never read.
  // Returns false when the call was dropped: `answer` is then never called. Otherwise `answer` is called
  // once, now for a refused call or an unreadable body, later (on the loop) for an admitted one.
  bool handle(const EndpointMessage& message, const CallSender& sender,
              std::function<void(InvokeReply)> answer);

 private:
  AccessCheck check_;
  CommandRouter& router_;
};

}  // namespace vorp
