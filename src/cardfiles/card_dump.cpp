/*
 * Loads a dump's bytes through the host services and parses them; the header reader adds the
 * filename that the parser leaves out.
 */
#include "cardfiles/card_dump.h"

namespace vorp {

Task<LibraryEntry> readCardDumpHeader(HostServices& services, std::string path) {
  Bytes bytes = co_await services.readFileBytes(path);
  LibraryEntry entry = parseCardDumpHeader(bytes, path);
  entry.filename = co_await services.baseName(path);
  co_return entry;
}

Task<Card> readCardDump(HostServices& services, std::string path) {
  Bytes bytes = co_await services.readFileBytes(path);
  co_return parseCardDump(bytes, path);
}

}  // namespace vorp
