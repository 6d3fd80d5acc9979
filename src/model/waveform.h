// One waveform of a card: samples in ascending top-key order, each covering the keys from the previous
// sample's top key + 1 up to its own, and the rules that judge the whole waveform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/task.h"
#include "model/sample.h"
#include "platform/host_services.h"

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

  // A waveform of a project file, its samples read all at once (project_reading.cpp).
  static Task<Waveform> fromData(HostServices& services, nlohmann::ordered_json data, Sf2Cache& cache);
};

}  // namespace vorp
