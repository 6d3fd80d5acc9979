// Loads one SoundFont bank as the editor loads it, through the host's file services (which map the bank),
// and exits: the editor's side of the whole-process comparison in sf2_reading. Without a bank it only starts.
#include <cstdio>
#include <exception>

#include "base/plain_loop.h"
#include "host/services/local_services.h"
#include "import/multisample_file.h"

int main(int argc, char** argv) {
  if (argc < 2) return 0;
  try {
    vorp::PlainLoop loop;
    vorp::LocalServices services(loop);
    const auto waveforms = loop.run(vorp::loadMultisampleFile(services, argv[1]));
    return waveforms.empty() ? 1 : 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sf2_load: %s\n", error.what());
    return 1;
  }
}
