// Reading card dumps (.bin): their header into a library entry, or the whole dump into a card.
#pragma once

#include <string>

#include "base/task.h"
#include "cardfiles/library_entry.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

Task<LibraryEntry> readCardDumpHeader(HostServices& services, std::string path);
Task<Card> readCardDump(HostServices& services, std::string path);

}  // namespace vorp
