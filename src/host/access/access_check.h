// The check every bridge call passes before a service runs: per-run key, origin, access, group, command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/access/permissions.h"
#include "host/bridge/bridge_protocol.h"

namespace vorp {

// The groups the host offers and the commands each knows.
class CommandRegistry {
 public:
  virtual ~CommandRegistry() = default;
  virtual bool offersGroup(std::string_view group) const = 0;
  virtual bool knowsCommand(std::string_view group, std::string_view name) const = 0;
};

// What the host could establish about where a call came from.
struct CallSender {
  std::string windowLabel;  // the label of the window whose view sent it; empty when not one of ours
  bool isLocal = false;     // sent by one of the program's own pages
};

// What the web view tells about a request to the command endpoint.
struct EndpointSender {
  bool fromOwnView = false;
  std::optional<std::string> originHeader;
  std::optional<std::string> referer;
  std::string viewUri;  // the page the view shows
};

// True when the URL is a page of the program's origin.
bool isOwnPageUrl(std::string_view url);

// Local only when the request came from our view showing our page, and its Origin and Referer, when
// present, name our origin.
bool endpointRequestIsLocal(const EndpointSender& sender);

enum class AccessVerdict {
  drop,    // wrong or missing key: never answered
  refuse,  // answered with the failure text
  admit,
};

struct AccessDecision {
  AccessVerdict verdict;
  std::string failure;
};

class AccessCheck {
 public:
  AccessCheck(std::string invokeKey, const PermissionSet& permissions, const CommandRegistry& registry)
      : invokeKey_(std::move(invokeKey)), permissions_(permissions), registry_(registry) {}

  AccessDecision check(const InvokeRequest& request, const CallSender& sender) const;

 private:
  std::string invokeKey_;
  const PermissionSet& permissions_;
  const CommandRegistry& registry_;
};

// "group|name" split at the first "|"; a name without "|" has an empty group.
std::pair<std::string_view, std::string_view> splitCommand(std::string_view command);

}  // namespace vorp
