// Reading multisample instruments into waveforms: one for an SFZ file, one per instrument for a SoundFont 2 bank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/task.h"
#include "model/waveform.h"
#include "platform/host_services.h"

namespace vorp {

// The SoundFont reader: every sample with its own frames and an sf2 source naming its instrument and zone.
std::vector<Waveform> readSf2(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads the file, then chooses the reader by its lower-cased extension (.sfz, .sf2).
Task<std::vector<Waveform>> loadMultisampleFile(HostServices& services, std::string path);

}  // namespace vorp
