// Fuzz target: a SoundFont bank's bytes through the SoundFont reader.
#include "fuzz/fuzz_target.h"
#include "import/multisample_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::fuzz::readOrRefuse([&] { vorp::readSf2("/kits/bank.sf2", vorp::fuzz::bytesOf(data, size)); });
  return 0;
}
