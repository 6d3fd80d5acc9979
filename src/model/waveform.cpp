// The rules that judge a whole waveform, and the lowest key of each sample's zone.
#include "model/waveform.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vorp {

bool Waveform::hasNoSamples() const {
  return samples.empty();
}

bool Waveform::hasEmptySamples() const {
  // An empty waveform is left to hasNoSamples, so the two checks never both hold.
  return !samples.empty() && std::all_of(samples.begin(), samples.end(),
                                         [](const Sample& sample) { return sample.frames() == 0; });
}

bool Waveform::hasDuplicateHighKeys() const {
  // Equal as numbers (0 and -0 alike), and two not-a-number keys count as the same.
  std::set<double> seen;
  // NaN has no place in the set's ordering, so NaN keys are tracked by this flag; the set treats 0
  // and -0 as equal.
  bool seenNaN = false;
  for (const auto& sample : samples) {
    if (std::isnan(sample.highKey)) {
      if (seenNaN) return true;
      seenNaN = true;
    } else if (!seen.insert(sample.highKey).second) {
      return true;
    }
  }
  return false;
}

bool Waveform::hasError() const {
  return hasNoSamples() || hasEmptySamples() || hasDuplicateHighKeys() ||
         std::any_of(samples.begin(), samples.end(), [](const Sample& sample) { return sample.hasError(); });
}

std::string Waveform::errorMessage() const {
  // The checks follow hasError's order, so the first one that holds gives the message.
  if (hasNoSamples()) return "No samples in waveform";
  if (hasEmptySamples()) return "Missing sample data";
  if (hasDuplicateHighKeys()) return "Overlapping zones";
  for (const auto& sample : samples) {
    // A sample's position error is reported before its missing frames, and an earlier sample is
    // reported before a later one.
    if (sample.hasSamplePositionError()) return "One or more samples have position errors";
    if (sample.frames() == 0) return "One or more samples have empty data";
  }
  // Reached only when hasError is false.
  return "";
}

std::vector<double> Waveform::sampleLowKeys() const {
  std::vector<double> lowKeys;
  lowKeys.reserve(samples.size());
  // Top keys 59 and 71 give low keys 0 and 60; the first sample always starts at 0.
  for (std::size_t i = 0; i < samples.size(); ++i) lowKeys.push_back(i == 0 ? 0 : samples[i - 1].highKey + 1);
  return lowKeys;
}

}  // namespace vorp
