// Fuzz target: a card image's bytes through the header reader of the library listing.
#include "cardfiles/library_entry.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::fuzz::readOrRefuse([&] { vorp::parseCardImageHeader(vorp::fuzz::bytesOf(data, size)); });
  return 0;
}
