// Reading an audio file whole through the host and choosing its decoder by the lower-cased extension.
#include "import/audio_file.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/errors.h"

namespace vorp {
namespace {

std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

}  // namespace

bool isWavPath(const std::string& path) {
  return lowerCased(path).ends_with(".wav");
}

AudioFacts decodeAudioFileInto(const std::string& path, ByteSpan bytes, FrameSink& sink) {
  if (lowerCased(path).ends_with(".flac")) return decodeFlacInto(bytes, sink);
  if (isWavPath(path)) return decodeWavInto(bytes, sink);
  throw VorpError("Unsupported audio format: " + path);
}

Task<DecodedAudio> loadAudioFile(HostServices& services, std::string path) {
  // The read comes first, so an unreadable file reports the read's failure whatever its extension.
  Task<FileBytes> mapping = services.mapFileBytes(path);
  const FileBytes file = co_await std::move(mapping);
  NewFrames frames;
  const AudioFacts facts =
      file.read([&](ByteSpan bytes) { return decodeAudioFileInto(path, bytes, frames); });
  co_return DecodedAudio{frames.take(facts.frameCount), facts.rate};
}

}  // namespace vorp
