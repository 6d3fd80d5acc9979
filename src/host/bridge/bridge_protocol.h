// One call of the page's bridge as the host receives it at the command endpoint, and the one answer it gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorp {

using InvokePayload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

struct InvokeRequest {
  std::string command;  // "group|name"
  std::string key;
  std::uint32_t callbackId = 0;
  std::uint32_t errorId = 0;
  InvokePayload payload = nlohmann::json::object();
  std::map<std::string, std::string> headers;  // the call's text headers, names in lower case
};

enum class ReplyBody { json, text, bytes };

struct InvokeReply {
  bool ok = true;
  ReplyBody kind = ReplyBody::json;
  std::vector<std::uint8_t> body;

  static InvokeReply json(std::string_view jsonText);
  static InvokeReply bytes(std::vector<std::uint8_t> bytes);
  static InvokeReply failure(std::string_view text);
  std::string_view bodyText() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

// The transport's header names (lower case, as the request headers are kept).
inline constexpr std::string_view kKeyHeader = "vorp-invoke-key";
inline constexpr std::string_view kCommandHeader = "vorp-command";
inline constexpr std::string_view kCallbackHeader = "vorp-callback";
inline constexpr std::string_view kErrorHeader = "vorp-error";
inline constexpr std::string_view kOutcomeHeader = "vorp-outcome";

// A request to the command endpoint as it arrives: the command (percent-encoded), key and ids in headers
// (names in lower case), and a body that is read only when asked for: the argument record as JSON, or the
// raw bytes of a write.
struct EndpointMessage {
  std::map<std::string, std::string> headers;
  // Reads the body, stopping once it holds more than `limit` bytes.
  std::function<std::vector<std::uint8_t>(std::size_t limit)> readBody;
};

// The largest bodies read: an argument record, and the bytes of a write.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxWriteBytes = std::size_t{1} << 30;

// The call its headers make: everything but the payload, which is left empty.
InvokeRequest endpointCall(const std::map<std::string, std::string>& headers);

// The payload of the message's body. Fails with a text for a body that is too large, not JSON, or nested
// deeper than the JSON reader's bound.
InvokePayload endpointPayload(const EndpointMessage& message);

// The content type of the reply's body on the command endpoint.
std::string_view replyContentType(const InvokeReply& reply);

}  // namespace vorp
