// Fuzz target: one call to the command endpoint, its headers (the command among them) and its argument record
// made of the input, as the host reads them before any service runs.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "host/bridge/bridge_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = vorp::fuzz::textOf(data, size);
  vorp::EndpointMessage message;
  message.headers = {{std::string(vorp::kCommandHeader), std::string(text)},
                     {std::string(vorp::kCallbackHeader), std::string(text)},
                     {"content-type", "application/json"}};
  message.readBody = [&](std::size_t limit) {
    return std::vector<std::uint8_t>(data, data + std::min(size, limit + 1));
  };
  vorp::endpointCall(message.headers);
  vorp::fuzz::readOrRefuse([&] { vorp::endpointPayload(message); });
  return 0;
}
