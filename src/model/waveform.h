// One waveform of a card: samples in ascending top-key order, each covering the keys from the previous
// sample's top key + 1 up to its own, and the rules that judge the whole waveform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/sample.h"

namespace vorp {

struct Waveform {
  std::string name;
  std::vector<Sample> samples;
  // Carried unchanged through project files; absent (null) when a file's waveform had none.
  nlohmann::ordered_json source = "";
  std::uint64_t id = 0;

  bool hasNoSamples() const;
  bool hasEmptySamples() const;
  bool hasDuplicateHighKeys() const;
  bool hasError() const;
  std::string errorMessage() const;
  std::vector<double> sampleLowKeys() const;
};

}  // namespace vorp
