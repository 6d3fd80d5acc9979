// Reading card dumps (.bin): their header into a library entry, or the whole dump into a card whose frames
// are held in memory. A dump has no magic: any file is read by the layout, and a read past its end fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/task.h"
#include "cardfiles/library_entry.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

// The entry of a dump's bytes as stored; `path` names the card when its own name is blank. No filename.
LibraryEntry parseCardDumpHeader(std::span<const std::uint8_t> fileBytes, std::string_view path);
// The card of a dump's bytes as stored: 48 kHz samples with their frames, no sources, no project file.
Card parseCardDump(std::span<const std::uint8_t> fileBytes, std::string_view path);

Task<LibraryEntry> readCardDumpHeader(HostServices& services, std::string path);
Task<Card> readCardDump(HostServices& services, std::string path);

}  // namespace vorp
