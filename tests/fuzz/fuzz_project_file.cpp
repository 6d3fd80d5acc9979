// Fuzz target: a card project file opened as the store opens it, then saved again. The samples' sources read
// the input too, as an audio file or a SoundFont bank.
#include "base/plain_loop.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/memory_services.h"
#include "project/project_file.h"
#include "project/project_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorp::PlainLoop loop;
  vorp::fuzz::MemoryServices services(vorp::Bytes(data, data + size));
  vorp::Card card;
  vorp::fuzz::readOrRefuse([&] {
    loop.run(vorp::load(card, services, "/projects/card.vorpaudioproj"));
    vorp::projectText(card);
  });
  return 0;
}
