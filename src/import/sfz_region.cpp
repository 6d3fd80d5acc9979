// Reading the opcodes of one SFZ region into its record.
#include "import/sfz_region.h"

#include <algorithm>
#include <cstdlib>

#include "base/errors.h"
#include "model/notes.h"

namespace vorp {

// Only a nonempty run of decimal digits is read as a number, so "060" gives 60; a sign, a decimal
// point or an empty value go to the note-name reader.
std::optional<double> sfzKeyValue(std::string_view value) {
  bool digitsOnly =
      !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digitsOnly) return std::strtod(std::string(value).c_str(), nullptr);
  return noteNameToKey(value);
}

SfzRegion parseSfzRegion(std::span<const std::string> tokens) {
  SfzRegion region;
  for (const auto& token : tokens) {
    if (token.empty()) continue;
    // The span holds every token to the end of the file, so the next header ends the region.
    if (token.starts_with('<')) break;
    auto equals = token.find('=');
    // With no "=", find gives npos, so the name is the whole token and the value stays none.
    std::string_view name = std::string_view(token).substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string::npos) {
      auto rest = std::string_view(token).substr(equals + 1);
      // The sample value is a file name and keeps any "=" in it; other values end at the next "=".
      value = name == "sample" ? rest : rest.substr(0, rest.find('='));
    }

    // A key opcode without a value fails, while a text opcode without one sets its field to none,
    // overwriting any earlier value; a repeated opcode keeps its last value.
    auto key = [&]() {
      if (!value) throw VorpError("Invalid SFZ file (" + std::string(name) + " without a value)");
      return sfzKeyValue(*value);
    };
    auto text = [&]() { return value ? std::optional<std::string>(*value) : std::nullopt; };
    if (name == "lokey")
      region.lokey = key();
    else if (name == "hikey")
      region.hikey = key();
    else if (name == "pitch_keycenter")
      region.pitchKeycenter = key();
    else if (name == "lovel")
      region.lovel = text();
    else if (name == "hivel")
      region.hivel = text();
    else if (name == "loop_mode")
      region.loopMode = text();
    else if (name == "sample")
      region.sample = text();
  }
  return region;
}

std::vector<SfzRegion> parseSfzRegions(std::span<const std::string> tokens) {
  std::vector<SfzRegion> regions;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i] == "<region>") regions.push_back(parseSfzRegion(tokens.subspan(i + 1)));
  return regions;
}

}  // namespace vorp
