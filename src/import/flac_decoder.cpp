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

struct StreamState {
  ByteSpan bytes;
  std::size_t position = 0;
  std::optional<FLAC__StreamMetadata_StreamInfo> streamInfo;
  std::vector<std::vector<FLAC__int32>> channelSamples;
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

// Keeps each channel's samples up to the announced total; samples past it would be ignored anyway.
FLAC__StreamDecoderWriteStatus writeBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* client) {
  StreamState& state = stateOf(client);
  if (!state.streamInfo) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  const std::uint64_t total = state.streamInfo->total_samples;
  if (total >= kMaxFrames) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;  // fails after decoding
  if (state.channelSamples.size() < frame->header.channels)
    state.channelSamples.resize(frame->header.channels);
  for (unsigned c = 0; c < frame->header.channels; ++c) {
    std::vector<FLAC__int32>& samples = state.channelSamples[c];
    const std::size_t room = total - std::min<std::uint64_t>(total, samples.size());
    const std::size_t kept = std::min<std::size_t>(frame->header.blocksize, room);
    samples.insert(samples.end(), buffer[c], buffer[c] + kept);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void keepStreamInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client) {
  if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO)
    stateOf(client).streamInfo = metadata->data.stream_info;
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
  state.channelSamples.resize(info.channels);
  for (const auto& samples : state.channelSamples) {
    if (samples.size() < frameCount) {
      throw VorpError("Invalid FLAC file (only " + std::to_string(samples.size()) + " of " +
                      std::to_string(frameCount) + " samples could be decoded)");
    }
  }

  const auto& channelSamples = state.channelSamples;
  FrameList frames = info.bits_per_sample == 16
                         ? mixFrames(frameCount, info.channels,
                                     [&](std::size_t i, unsigned c) {
                                       return static_cast<std::int16_t>(channelSamples[c][i]);
                                     })
                         : mixFrames(frameCount, info.channels, [&](std::size_t i, unsigned c) {
                             return channelSamples[c][i] >> 8;  // arithmetic: -1 stays -1
                           });
  return DecodedAudio{makeFrames(std::move(frames)), static_cast<double>(info.sample_rate)};
}

}  // namespace vorp
