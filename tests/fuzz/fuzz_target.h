// What every fuzz target shares: the entry point libFuzzer and the replay driver call, the input as bytes or
// text, and the failures a reader may end with on hostile input. Any other exception, a crash, a hang or a
// sanitizer's report is a fault the fuzzer has found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vorp::fuzz {

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs the read; a refusal with the editor's own error, a JSON syntax error or a host failure is a clean end.
template <typename Read>
void readOrRefuse(Read&& read) {
  try {
    read();
  } catch (const VorpError&) {
  } catch (const JsonSyntaxError&) {
  } catch (const HostFailure&) {
  }
}

}  // namespace vorp::fuzz
