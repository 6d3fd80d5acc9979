/*
 * Writes the ten playback numbers as key-value pairs in a fixed order into the writer's current
 * object, which the caller opens and closes around them.
 */
#include "model/sample_json.h"

namespace vorp {

void writeSampleNumbers(JsonWriter& out, const Sample& sample) {
  out.key("rate").value(sample.rate);
  out.key("volume").value(sample.volume);
  out.key("detune").value(sample.detune);
  out.key("key").value(sample.key);
  out.key("highKey").value(sample.highKey);
  out.key("loopMode").value(sample.loopMode);
  out.key("loopStart").value(sample.loopStart);
  out.key("loopEnd").value(sample.loopEnd);
  out.key("start").value(sample.start);
  out.key("end").value(sample.end);
}

}  // namespace vorp
