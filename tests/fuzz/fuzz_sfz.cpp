// Fuzz target: an SFZ file through the SFZ reader. Every file it reads, included SFZ files and sample files
// alike, is the input itself, so includes of distinct names nest and multiply as far as the bounds allow.
#include "base/plain_loop.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/memory_services.h"
#include "import/sfz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::PlainLoop loop;
  vorp::fuzz::MemoryServices services(vorp::Bytes(data, data + size));
  vorp::fuzz::readOrRefuse([&] { loop.run(vorp::readSfz(services, "/kits/piano/piano.sfz")); });
  return 0;
}
