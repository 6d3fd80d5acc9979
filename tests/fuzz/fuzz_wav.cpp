// Fuzz target: a WAV file's bytes through the WAV decoder.
#include "fuzz/fuzz_target.h"
#include "import/audio_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::fuzz::readOrRefuse([&] { vorp::decodeWav(vorp::fuzz::bytesOf(data, size)); });
  return 0;
}
