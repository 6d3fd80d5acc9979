// Building the two kinds of sample source and reading their members back.
#include "model/sample_source.h"

#include "base/json_writer.h"

namespace vorp {
namespace {

// A non-object, a missing member or a non-string value all give empty text; get is called only
// after is_string.
std::string stringMember(const nlohmann::ordered_json& json, const char* name) {
  if (!json.is_object()) return {};
  auto member = json.find(name);
  return member != json.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

SampleSource SampleSource::audio(const std::string& filepath) {
  nlohmann::ordered_json json;
  // ordered_json keeps insertion order, so the written object has type before filepath.
  json["type"] = "audio";
  json["filepath"] = filepath;
  return SampleSource(std::move(json));
}

SampleSource SampleSource::sf2(int instrument, const std::string& filepath, int zone, int velocity) {
  nlohmann::ordered_json json;
  json["type"] = "sf2";
  // Insertion order puts instrument before filepath, matching the documented member order.
  json["instrument"] = instrument;
  json["filepath"] = filepath;
  json["zone"] = zone;
  json["velocity"] = velocity;
  return SampleSource(std::move(json));
}

std::string SampleSource::type() const {
  return stringMember(json_, "type");
}

std::string SampleSource::filepath() const {
  return stringMember(json_, "filepath");
}

std::string SampleSource::memberText(const char* name) const {
  // A non-object is treated as having no members.
  auto member = json_.is_object() ? json_.find(name) : json_.end();
  if (member == json_.end()) return "undefined";
  // Numbers go through double, so an integer zone is printed by formatJsonNumber.
  if (member->is_number()) return formatJsonNumber(member->get<double>());
  if (member->is_string()) return member->get<std::string>();
  // Booleans, null, arrays and objects are shown as their JSON text.
  return writeJson(*member, 0);
}

}  // namespace vorp
