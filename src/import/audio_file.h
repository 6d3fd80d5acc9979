// Decoding audio files into mono signed 16-bit frames with their rate, and choosing the decoder by extension.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/task.h"
#include "import/frame_sink.h"
#include "model/frames.h"
#include "platform/host_services.h"

namespace vorp {

struct DecodedAudio {
  Frames data;
  double rate = 0;
};

// What a decoder tells of a file besides its frames: the rate, and how many frames it holds (the sink keeps
// at most its limit of them).
struct AudioFacts {
  double rate = 0;
  std::size_t frameCount = 0;
};

using ByteSpan = std::span<const std::uint8_t>;

DecodedAudio decodeWav(ByteSpan bytes);
DecodedAudio decodeFlac(ByteSpan bytes);

// The same decoders putting the frames straight into a sink; on failure the sink may hold part of them.
AudioFacts decodeWavInto(ByteSpan bytes, FrameSink& sink);
AudioFacts decodeFlacInto(ByteSpan bytes, FrameSink& sink);

// Where a WAV file's frames lie when they are stored as a frame list holds them (16-bit mono integer PCM, on
// a little-endian machine), so that they can be read straight into their place: found from the file's first
// bytes and its size. None when the file is stored otherwise or anything is amiss, or the chunks before the
// frames lie past `head`; decodeWav then decides, and gives its errors.
struct StoredFrames {
  std::uint64_t offset = 0;
  std::size_t frameCount = 0;
};
std::optional<StoredFrames> findStoredWavFrames(ByteSpan head, std::uint64_t fileSize);

// True when the path names a file decodeAudioFileInto decodes as WAV.
bool isWavPath(const std::string& path);

// Reads the file, then decodes it by its lower-cased extension (.wav, .flac).
Task<DecodedAudio> loadAudioFile(HostServices& services, std::string path);
// Decodes the bytes already read of the file at `path` by its extension, into a sink.
AudioFacts decodeAudioFileInto(const std::string& path, ByteSpan bytes, FrameSink& sink);

}  // namespace vorp
