// Fuzz target: a card dump's bytes through the header reader and the whole-dump reader.
#include "cardfiles/card_dump.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = vorp::fuzz::bytesOf(data, size);
  vorp::fuzz::readOrRefuse([&] { vorp::parseCardDumpHeader(bytes, "/library/card.bin"); });
  vorp::fuzz::readOrRefuse([&] { vorp::parseCardDump(bytes, "/library/card.bin"); });
  return 0;
}
