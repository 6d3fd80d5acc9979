// Where a sample's frames are read again from: an audio file or one zone of a SoundFont file. Held as the
// JSON object it is written as, so a source read from a project file goes back with its members in the order
// read, and a source of an unknown kind survives unchanged.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorp {

class SampleSource {
 public:
  // {"type": "audio", "filepath": path}
  static SampleSource audio(const std::string& filepath);
  // {"type": "sf2", "instrument": i, "filepath": path, "zone": z, "velocity": 127}
  static SampleSource sf2(int instrument, const std::string& filepath, int zone, int velocity = 127);
  // As read from a project file, unchecked.
  static SampleSource fromJson(nlohmann::ordered_json json) { return SampleSource(std::move(json)); }

  const nlohmann::ordered_json& json() const { return json_; }
  // The `type` member when it is a string, else the empty text.
  std::string type() const;
  // The `filepath` member when it is a string, else the empty text.
  std::string filepath() const;
  // A member as the user reads it: numbers in plain decimal, texts as they are, "undefined" when missing.
  std::string memberText(const char* name) const;

  bool operator==(const SampleSource&) const = default;

 private:
  explicit SampleSource(nlohmann::ordered_json json) : json_(std::move(json)) {}
  nlohmann::ordered_json json_;
};

}  // namespace vorp
