// Reading bridge calls from the command endpoint and the content types of their answers.
#include "host/bridge/bridge_protocol.h"

#include <charconv>

#include "base/errors.h"
#include "base/json_reader.h"
#include "host/page/request_path.h"

namespace vorp {
namespace {

// from_chars leaves value untouched on failure, so a missing, non-numeric or out-of-range id reads
// as 0; a leading number followed by other text, such as "12x", reads as 12.
std::uint32_t idFrom(std::string_view text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The lookup is exact, so callers pass the name in lower case; an absent header reads as the empty
// string.
std::string header(const std::map<std::string, std::string>& headers, std::string_view name) {
  auto found = headers.find(std::string(name));
  return found == headers.end() ? std::string() : found->second;
}

}  // namespace

InvokeReply InvokeReply::json(std::string_view jsonText) {
  return {true, ReplyBody::json, std::vector<std::uint8_t>(jsonText.begin(), jsonText.end())};
}

InvokeReply InvokeReply::bytes(std::vector<std::uint8_t> bytes) {
  return {true, ReplyBody::bytes, std::move(bytes)};
}

InvokeReply InvokeReply::failure(std::string_view text) {
  return {false, ReplyBody::text, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Only the command name is percent-decoded; the key is kept as sent. Missing headers give an empty
// command or key and ids of 0.
InvokeRequest endpointCall(const std::map<std::string, std::string>& headers) {
  InvokeRequest request;
  request.command = percentDecode(header(headers, kCommandHeader));
  request.key = header(headers, kKeyHeader);
  request.callbackId = idFrom(header(headers, kCallbackHeader));
  request.errorId = idFrom(header(headers, kErrorHeader));
  request.headers = headers;
  return request;
}

// Any content type other than JSON takes the raw-bytes path with the 1 GiB bound. Because readBody
// stops once it holds more than the limit, a returned size above the limit marks an oversized
// body. An empty JSON body becomes an empty object.
InvokePayload endpointPayload(const EndpointMessage& message) {
  if (!header(message.headers, "content-type").starts_with("application/json")) {
    std::vector<std::uint8_t> bytes = message.readBody(kMaxWriteBytes);
    if (bytes.size() > kMaxWriteBytes) throw HostFailure("the invoke body is larger than 1 GiB");
    return bytes;
  }
  std::vector<std::uint8_t> body = message.readBody(kMaxRecordBytes);
  if (body.size() > kMaxRecordBytes) throw HostFailure("the invoke payload is larger than 16 MiB");
  if (body.empty()) return nlohmann::json::object();
  std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  try {
    return parseJson<nlohmann::json>(text, "invoke payload");
  } catch (const JsonSyntaxError& error) {
    throw HostFailure(std::string("the invoke payload is not JSON: ") + error.what());
  } catch (const VorpError& tooDeep) {
    throw HostFailure(tooDeep.what());
  }
}

// These types match the prefixes the page script tests when decoding a reply; the bytes kind
// leaves the switch and gets octet-stream.
std::string_view replyContentType(const InvokeReply& reply) {
  switch (reply.kind) {
    case ReplyBody::json:
      return "application/json";
    case ReplyBody::text:
      return "text/plain; charset=utf-8";
    case ReplyBody::bytes:
      break;
  }
  return "application/octet-stream";
}

}  // namespace vorp
