// The access check, in its order.
#include "host/access/access_check.h"

#include "host/config/app_origin.h"

namespace vorp {
namespace {

// Compares without stopping at the first difference, so the time taken tells nothing about the key.
bool sameKey(std::string_view given, std::string_view expected) {
  // An empty expected key matches nothing, so a host with no key drops every call. A length
  // mismatch returns early, so only the length can show in the timing.
  if (given.size() != expected.size() || expected.empty()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

}  // namespace

bool isOwnPageUrl(std::string_view url) {
  if (!url.starts_with(appOrigin)) return false;
  std::string_view rest = url.substr(appOrigin.size());
  // Requiring nothing or a "/" after the origin rejects URLs whose host or port merely begins with
  // the origin's text.
  return rest.empty() || rest.front() == '/';
}

bool endpointRequestIsLocal(const EndpointSender& sender) {
  if (!sender.fromOwnView || !isOwnPageUrl(sender.viewUri)) return false;
  if (sender.originHeader && *sender.originHeader != appOrigin) return false;
  if (sender.referer && !isOwnPageUrl(*sender.referer)) return false;
  return true;
}

std::pair<std::string_view, std::string_view> splitCommand(std::string_view command) {
  std::size_t bar = command.find('|');
  // Example: "a|b|c" gives group "a" and name "b|c"; "ping" gives an empty group.
  if (bar == std::string_view::npos) return {std::string_view{}, command};
  return {command.substr(0, bar), command.substr(bar + 1)};
}

AccessDecision AccessCheck::check(const InvokeRequest& request, const CallSender& sender) const {
  // The key is checked first, so a call without it gets no answer at all, before any refusal text
  // could show which later test failed.
  if (!sameKey(request.key, invokeKey_)) return {AccessVerdict::drop, {}};
  if (!permissions_.admits(request.command, sender.windowLabel, sender.isLocal))
    return {AccessVerdict::refuse, "Command " + request.command + " not allowed by ACL"};
  auto [group, name] = splitCommand(request.command);
  // A command the ACL refuses gets the ACL's text even when its group or name is unknown.
  if (!registry_.offersGroup(group))
    return {AccessVerdict::refuse, "plugin " + std::string(group) + " not found"};
  if (!registry_.knowsCommand(group, name))
    return {AccessVerdict::refuse, "Command " + std::string(name) + " not found"};
  return {AccessVerdict::admit, {}};
}

}  // namespace vorp
