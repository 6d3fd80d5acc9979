// Fuzz target: the editor's settings file loaded (which never fails for a bad file) and saved back.
#include "base/plain_loop.h"
#include "cardfiles/settings_files.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/memory_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::PlainLoop loop;
  vorp::fuzz::MemoryServices services(vorp::Bytes(data, data + size));
  auto settings = loop.run(vorp::loadEditorSettings(services));
  loop.run(vorp::saveEditorSettings(services, std::move(settings)));
  return 0;
}
