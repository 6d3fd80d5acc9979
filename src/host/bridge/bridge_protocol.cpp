// Reading bridge calls from either transport and writing their answers.
#include "host/bridge/bridge_protocol.h"

#include <charconv>

#include "base/errors.h"
#include "base/json_writer.h"
#include "host/page/request_path.h"

namespace vorp {
namespace {

std::uint32_t idFrom(std::string_view text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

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

InvokeRequest endpointRequest(const std::map<std::string, std::string>& headers, std::string_view contentType,
                              std::vector<std::uint8_t> body) {
  InvokeRequest request;
  request.command = percentDecode(header(headers, kCommandHeader));
  request.key = header(headers, kKeyHeader);
  request.callbackId = idFrom(header(headers, kCallbackHeader));
  request.errorId = idFrom(header(headers, kErrorHeader));
  request.headers = headers;
  if (contentType.starts_with("application/json")) {
    if (body.empty()) {
      request.payload = nlohmann::json::object();
    } else {
      nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
      if (parsed.is_discarded()) throw HostFailure("the invoke payload is not JSON");
      request.payload = std::move(parsed);
    }
  } else {
    request.payload = std::move(body);
  }
  return request;
}

std::optional<InvokeRequest> channelRequest(std::string_view message) {
  nlohmann::json parsed = nlohmann::json::parse(message, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  auto text = [&](const char* name) -> std::optional<std::string> {
    auto found = parsed.find(name);
    if (found == parsed.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  };
  auto id = [&](const char* name) -> std::uint32_t {
    auto found = parsed.find(name);
    return found != parsed.end() && found->is_number_unsigned() ? found->get<std::uint32_t>() : 0;
  };
  std::optional<std::string> command = text("cmd");
  if (!command) return std::nullopt;
  InvokeRequest request;
  request.command = *command;
  request.key = text("key").value_or("");
  request.callbackId = id("callback");
  request.errorId = id("error");
  if (auto payload = parsed.find("payload"); payload != parsed.end()) request.payload = *payload;
  if (auto headers = parsed.find("headers"); headers != parsed.end() && headers->is_object()) {
    for (auto& [name, value] : headers->items()) {
      if (!value.is_string()) continue;
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      request.headers[lower] = value.get<std::string>();
    }
  }
  return request;
}

std::string channelReplyText(const InvokeReply& reply) {
  std::string out = reply.ok ? "{\"ok\":true,\"kind\":" : "{\"ok\":false,\"kind\":";
  switch (reply.kind) {
    case ReplyBody::json:
      out += "\"json\",\"body\":";
      out += reply.body.empty() ? std::string_view("null") : reply.bodyText();
      break;
    case ReplyBody::text:
      out += "\"text\",\"body\":";
      appendJsonString(out, reply.bodyText());
      break;
    case ReplyBody::bytes:
      out += "\"bytes\",\"body\":[";
      for (std::size_t i = 0; i < reply.body.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(reply.body[i]);
      }
      out += ']';
      break;
  }
  return out + "}";
}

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
