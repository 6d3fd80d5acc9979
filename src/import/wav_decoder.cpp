// Decoding a whole WAV file into mono signed 16-bit frames: the RIFF header, the "fmt " fields and the "data"
// chunk, with every read bounds-checked by one ByteReader over the file's bytes.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "import/audio_file.h"
#include "import/frame_sink.h"
#include "import/sample_conversion.h"

namespace vorp {
namespace {

struct WavFormat {
  std::uint16_t code = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

constexpr std::uint16_t kIntegerPcm = 1;
constexpr std::uint16_t kFloatingPoint = 3;

bool hasIdAt(const ByteReader& reader, std::size_t offset, const char (&id)[5]) {
  return reader.size() >= offset + 4 && std::memcmp(reader.at(offset, 4).data(), id, 4) == 0;
}

// Lower case, without prefix or leading zeros: 65534 gives "fffe".
std::string toHex(std::uint16_t value) {
  char text[4];
  return std::string(text, std::to_chars(text, text + sizeof text, value, 16).ptr);
}

// The "fmt " chunk must come first, or right after one leading "JUNK" chunk.
WavFormat readFormat(ByteReader& reader) {
  reader.seek(12);
  std::string id = reader.fourcc();
  if (id == "JUNK") {
    const std::uint32_t junkSize = reader.u32le();
    reader.seek(20 + std::size_t{junkSize});
    id = reader.fourcc();
  }
  if (id != "fmt ") throw VorpError("Invalid WAV file (missing fmt magic number)");
  reader.skip(4);

  WavFormat format;
  format.code = reader.u16le();
  if (format.code != kIntegerPcm && format.code != kFloatingPoint) {
    throw VorpError("Unsupported sample format: " + toHex(format.code));
  }
  format.channels = reader.u16le();
  format.rate = reader.u32le();
  reader.skip(6);  // byte rate and block alignment: samples are taken as packed
  format.bits = reader.u16le();
  if (format.channels < 1 || format.channels > 2) {
    throw VorpError("Unsupported number of channels: " + std::to_string(format.channels));
  }
  if (format.code == kFloatingPoint && format.bits != 32 && format.bits != 64) {
    throw VorpError("Floating point format only supported for 32 and 64 bit samples");
  }
  return format;
}

// The "data" chunk's body: where it begins and how long its header says it is.
struct DataChunk {
  std::size_t offset = 0;
  std::uint32_t size = 0;
};

// Walks all chunks from the first one until "data".
DataChunk findDataChunk(ByteReader& reader) {
  std::size_t offset = 12;
  while (true) {
    reader.seek(offset);
    if (reader.atEnd()) throw VorpError("Invalid WAV file (no data chunk)");
    const std::string id = reader.fourcc();
    const std::uint32_t size = reader.u32le();
    if (id == "data") return DataChunk{offset + 8, size};
    offset += 8 + std::size_t{size};
  }
}

// The magic numbers and the format.
WavFormat readHeader(ByteReader& reader) {
  if (!hasIdAt(reader, 0, "RIFF")) throw VorpError("Invalid WAV file (missing RIFF magic number)");
  if (!hasIdAt(reader, 8, "WAVE")) throw VorpError("Invalid WAV file (missing WAVE magic number)");
  return readFormat(reader);
}

// On little-endian machines the stored bytes are the value itself; one load lets the loop vectorise well.
std::int16_t i16At(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::int16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
  } else {
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
  }
}

std::uint32_t u32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Frames of packed samples `width` bytes wide, as many as the sink keeps; `decode` turns the bytes of one
// channel sample into its value. Gives the number of frames the body holds.
template <std::size_t width, typename Decode>
std::size_t convert(ByteSpan body, unsigned channels, FrameSink& sink, Decode decode) {
  const std::size_t frameCount = body.size() / width / channels;
  const std::size_t kept = std::min(frameCount, sink.limit());
  if (kept == 0) return frameCount;
  const std::uint8_t* samples = body.data();
  mixInterleavedInto(sink.room(kept), kept, channels,
                     [samples, decode](std::size_t k) { return decode(samples + k * width); });
  return frameCount;
}

std::size_t convertSamples(const WavFormat& format, ByteSpan body, FrameSink& sink) {
  const unsigned channels = format.channels;
  switch (format.bits) {
    case 8:
      return convert<1>(body, channels, sink,
                        [](const std::uint8_t* p) { return static_cast<std::int16_t>((p[0] - 128) * 256); });
    case 16:
      return convert<2>(body, channels, sink, [](const std::uint8_t* p) { return i16At(p); });
    case 24:
      return convert<3>(body, channels, sink, [](const std::uint8_t* p) {
        return static_cast<std::int16_t>(static_cast<std::int8_t>(p[2]) * 256 + p[1]);
      });
    case 32:
      if (format.code == kFloatingPoint) {
        return convert<4>(body, channels, sink,
                          [](const std::uint8_t* p) { return floatToInt16(std::bit_cast<float>(u32At(p))); });
      }
      return convert<4>(body, channels, sink, [](const std::uint8_t* p) {
        return static_cast<std::int16_t>(static_cast<std::int32_t>(u32At(p)) >> 16);
      });
    case 64:  // doubles, whether the format code says integer or floating point
      return convert<8>(body, channels, sink, [](const std::uint8_t* p) {
        const std::uint64_t bits = u32At(p) | std::uint64_t{u32At(p + 4)} << 32;
        return floatToInt16(std::bit_cast<double>(bits));
      });
    default:
      throw VorpError("Unsupported bit depth: " + std::to_string(format.bits));
  }
}

}  // namespace

AudioFacts decodeWavInto(ByteSpan bytes, FrameSink& sink) {
  ByteReader reader(bytes, "Invalid WAV file (truncated)");
  const WavFormat format = readHeader(reader);
  const DataChunk data = findDataChunk(reader);
  const ByteSpan body = reader.at(data.offset, data.size);
  const std::size_t frameCount = convertSamples(format, body, sink);
  return AudioFacts{static_cast<double>(format.rate), frameCount};
}

std::optional<StoredFrames> findStoredWavFrames(ByteSpan head, std::uint64_t fileSize) {
  if constexpr (std::endian::native != std::endian::little) return std::nullopt;
  try {
    // The same reads as decodeWavInto's, over the head only.
    ByteReader reader(head, "Invalid WAV file (truncated)");
    const WavFormat format = readHeader(reader);
    if (format.code != kIntegerPcm || format.bits != 16 || format.channels != 1) return std::nullopt;
    const DataChunk data = findDataChunk(reader);
    if (std::uint64_t{data.offset} + data.size > fileSize) return std::nullopt;
    return StoredFrames{data.offset, std::size_t{data.size} / 2};
  } catch (const VorpError&) {
    return std::nullopt;  // the whole-file decoder gives the error
  }
}

DecodedAudio decodeWav(ByteSpan bytes) {
  NewFrames frames;
  const AudioFacts facts = decodeWavInto(bytes, frames);
  return DecodedAudio{frames.take(facts.frameCount), facts.rate};
}

}  // namespace vorp
