// Fuzz target: the instrument's settings file as the store reads it at start-up.
#include "base/plain_loop.h"
#include "cardfiles/settings_files.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/memory_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::PlainLoop loop;
  vorp::fuzz::MemoryServices services(vorp::Bytes(data, data + size));
  vorp::fuzz::readOrRefuse([&] { loop.run(vorp::readInstrumentSettings(services)); });
  return 0;
}
