// Reading one SFZ file into one waveform: a sample per chosen region, its frames decoded from the region's
// file.
#pragma once

#include <string>

#include "base/task.h"
#include "model/sample.h"
#include "model/waveform.h"
#include "platform/host_services.h"

namespace vorp {

// Logs its steps; each sample's source is the audio file it was read from. A file without usable regions
// gives a waveform without samples.
Task<Waveform> readSfz(HostServices& services, std::string path);

// The fields of an SFZ sample other than its frames as compact JSON.
std::string sfzSampleLogJson(const Sample& sample);

}  // namespace vorp
