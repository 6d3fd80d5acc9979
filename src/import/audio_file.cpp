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

Task<DecodedAudio> loadAudioFile(HostServices& services, std::string path) {
  // The read comes first, so an unreadable file reports the read's failure whatever its extension.
  const FileBytes file = co_await services.mapFileBytes(path);
  const std::string lowerPath = lowerCased(path);
  if (lowerPath.ends_with(".flac")) co_return file.read(decodeFlac);
  if (lowerPath.ends_with(".wav")) co_return file.read(decodeWav);
  throw VorpError("Unsupported audio format: " + path);
}

}  // namespace vorp
