// One card file of the library folder, as its header describes it.
#pragma once

#include <string>

#include "base/task.h"
#include "platform/host_services.h"

namespace vorp {

struct LibraryEntry {
  std::string filename;
  double cardID = 0;
  std::string cardName;
  double numWaveforms = 0;

  bool canDelete() const;
  bool isCard() const;
};

// The header of a card image (.vorpaudio) at the path.
Task<LibraryEntry> readCardImageHeader(HostServices& services, std::string path);

}  // namespace vorp
