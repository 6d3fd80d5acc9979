// Decoding audio files into mono signed 16-bit frames with their rate, and choosing the decoder by extension.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/task.h"
#include "model/frames.h"
#include "platform/host_services.h"

namespace vorp {

struct DecodedAudio {
  Frames data;
  double rate = 0;
};

using ByteSpan = std::span<const std::uint8_t>;

DecodedAudio decodeWav(ByteSpan bytes);
DecodedAudio decodeFlac(ByteSpan bytes);

// Reads the file, then decodes it by its lower-cased extension (.wav, .flac).
Task<DecodedAudio> loadAudioFile(HostServices& services, std::string path);

}  // namespace vorp
