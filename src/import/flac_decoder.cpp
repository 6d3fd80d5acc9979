// Decoding a whole FLAC file held in memory into mono signed 16-bit frames with libFLAC's stream decoder.
//
// The whole stream is decoded first; then STREAMINFO decides: its total sample count is the frame count, and
// a channel that delivered fewer samples fails the call. Decoder error reports are diagnostics only, since
// libFLAC resynchronises and what was received decides.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "import/audio_file.h"
#include "import/sample_conversion.h"

namespace vorp {
namespace {

// Frame counts the system handles: a longer stream (over 13 hours at 44.1 kHz) fails instead of allocating.
constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 31;
// Each channel's store is reserved for the announced total when the file is big enough to plausibly hold it,
// so that it does not grow and copy block after block; a lying total reserves at most this much per file
// byte.
constexpr std::uint64_t kReservedSamplesPerFileByte = 4;

// Each channel's samples as 16-bit values, in stream order: a 16-bit sample's low 16 bits, a 24-bit sample
// shifted right by 8 (arithmetic: -1 stays -1). Other depths are refused once the stream is decoded.
using ChannelValues = std::vector<std::int16_t>;

struct StreamState {
  ByteSpan bytes;
  std::size_t position = 0;
  std::optional<FLAC__StreamMetadata_StreamInfo> streamInfo;
  std::vector<ChannelValues> channels;
};

StreamState& stateOf(void* client) {
  return *static_cast<StreamState*>(client);
}

FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* count,
                                        void* client) {
  StreamState& state = stateOf(client);
  const std::size_t available = std::min(*count, state.bytes.size() - state.position);
  *count = available;
  if (available == 0) return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  std::memcpy(buffer, state.bytes.data() + state.position, available);
  state.position += available;
  return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// Keeps each channel's values up to the announced total; samples past it would be ignored anyway.
FLAC__StreamDecoderWriteStatus writeBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* client) {
  StreamState& state = stateOf(client);
  if (!state.streamInfo) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  const std::uint64_t total = state.streamInfo->total_samples;
  if (total >= kMaxFrames) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;  // fails after decoding
  const bool shift = state.streamInfo->bits_per_sample == 24;
  if (state.channels.size() < frame->header.channels) state.channels.resize(frame->header.channels);
  for (unsigned c = 0; c < frame->header.channels; ++c) {
    ChannelValues& values = state.channels[c];
    const std::size_t start = values.size();
    const std::size_t kept =
        std::min<std::uint64_t>(frame->header.blocksize, total - std::min<std::uint64_t>(total, start));
    values.resize(start + kept);
    const FLAC__int32* samples = buffer[c];
    std::int16_t* out = values.data() + start;
    for (std::size_t k = 0; k < kept; ++k) {
      out[k] = static_cast<std::int16_t>(shift ? samples[k] >> 8 : samples[k]);
    }
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void keepStreamInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client) {
  if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  StreamState& state = stateOf(client);
  const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
  state.streamInfo = info;
  if (info.total_samples >= kMaxFrames || info.channels > 2) return;  // refused once decoded
  const std::uint64_t plausible = std::uint64_t{state.bytes.size()} * kReservedSamplesPerFileByte;
  state.channels.resize(info.channels);
  for (ChannelValues& values : state.channels) values.reserve(std::min(info.total_samples, plausible));
}

const char* errorName(FLAC__StreamDecoderErrorStatus status) {
  switch (status) {
    case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
      return "lost sync";
    case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER:
      return "bad header";
    case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
      return "frame CRC mismatch";
    case FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM:
      return "unparseable stream";
    default:
      return "unknown";
  }
}

void reportError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void*) {
  std::cerr << "FLAC decoder error: " << errorName(status) << '\n';
}

struct DecoderDeleter {
  void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};
using DecoderHandle = std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter>;

// Decodes the whole stream into `state`; a decoder that cannot be set up decodes nothing.
void decodeStream(FLAC__StreamDecoder* decoder, StreamState& state) {
  if (!decoder || !FLAC__stream_decoder_set_md5_checking(decoder, true)) return;
  const auto init = FLAC__stream_decoder_init_stream(decoder, readBytes, nullptr, nullptr, nullptr, nullptr,
                                                     writeBlock, keepStreamInfo, reportError, &state);
  if (init != FLAC__STREAM_DECODER_INIT_STATUS_OK) return;
  // Neither result is consulted: a damaged but decodable stream (an MD5 mismatch) still imports.
  if (FLAC__stream_decoder_process_until_end_of_stream(decoder)) FLAC__stream_decoder_finish(decoder);
}

}  // namespace

DecodedAudio decodeFlac(ByteSpan bytes) {
  StreamState state;
  state.bytes = bytes;
  const DecoderHandle decoder(FLAC__stream_decoder_new());
  decodeStream(decoder.get(), state);

  if (!state.streamInfo) throw VorpError("Failed to read FLAC metadata");
  const FLAC__StreamMetadata_StreamInfo& info = *state.streamInfo;
  if (info.channels < 1 || info.channels > 2) {
    throw VorpError("Unsupported number of channels: " + std::to_string(info.channels));
  }
  if (info.bits_per_sample != 16 && info.bits_per_sample != 24) {
    throw VorpError("Unsupported bit depth: " + std::to_string(info.bits_per_sample));
  }
  if (info.total_samples >= kMaxFrames) {
    throw VorpError("FLAC file too long (" + std::to_string(info.total_samples) + " samples; at most " +
                    std::to_string(kMaxFrames - 1) + " are supported)");
  }
  const std::size_t frameCount = info.total_samples;
  state.channels.resize(info.channels);
  for (const ChannelValues& values : state.channels) {
    if (values.size() < frameCount) {
      throw VorpError("Invalid FLAC file (only " + std::to_string(values.size()) + " of " +
                      std::to_string(frameCount) + " samples could be decoded)");
    }
  }

  const std::int16_t* first = state.channels[0].data();
  const std::int16_t* second = info.channels == 2 ? state.channels[1].data() : first;
  FrameList frames = mixFrames(frameCount, info.channels, [first, second](std::size_t i, unsigned c) {
    return (c == 0 ? first : second)[i];
  });
  return DecodedAudio{makeFrames(std::move(frames)), static_cast<double>(info.sample_rate)};
}

}  // namespace vorp
