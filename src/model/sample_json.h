// A sample's playback numbers as JSON members, shared by the project file and the SFZ reader's log lines.
#pragma once

#include "base/json_writer.h"
#include "model/sample.h"

namespace vorp {

// The ten numbers in the project file's order: rate, volume, detune, key, highKey, loopMode, loopStart,
// loopEnd, start, end.
void writeSampleNumbers(JsonWriter& out, const Sample& sample);

}  // namespace vorp
