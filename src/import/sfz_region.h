// What one SFZ <region> header says: the seven opcodes the reader understands, each present only when
// written.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorp {

struct SfzRegion {
  // Key opcodes hold a key number (NaN for a note name without an octave digit), or none when the opcode is
  // absent or its value names no key.
  std::optional<double> lokey;
  std::optional<double> hikey;
  std::optional<double> pitchKeycenter;
  std::optional<std::string> lovel;
  std::optional<std::string> hivel;
  std::optional<std::string> loopMode;
  std::optional<std::string> sample;
};

// A key value: decimal digits only give that key number; anything else is read as a note name.
std::optional<double> sfzKeyValue(std::string_view value);

// The region made of the tokens after a <region> header, up to the next header. Fails on a key opcode
// written without "=".
SfzRegion parseSfzRegion(std::span<const std::string> tokens);

// One region for every token that is exactly "<region>", in file order.
std::vector<SfzRegion> parseSfzRegions(std::span<const std::string> tokens);

}  // namespace vorp
