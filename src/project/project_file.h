// Opening and saving a card's project file, and building its waveforms and samples again from the file's
// objects with their frames re-read from each sample's source.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/task.h"
#include "import/sample_data.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

// Fills the card from a project file, re-reading every sample's frames.
Task<bool> load(Card& card, HostServices& services, std::string path);
// Writes the project file to the card's `filepath`; nothing without one. On a failed write the card is
// modified again.
Task<void> save(Card& card, HostServices& services);
Task<void> saveAs(Card& card, HostServices& services, std::string path);

// A waveform of a project file, its samples read all at once.
Task<Waveform> waveformFromData(HostServices& services, nlohmann::ordered_json data, Sf2Cache& cache);
// A sample of a project file with its frames read again from its source; one without a source gets an
// empty frame list.
Task<Sample> sampleFromData(HostServices& services, nlohmann::ordered_json data, Sf2Cache& cache);

}  // namespace vorp
