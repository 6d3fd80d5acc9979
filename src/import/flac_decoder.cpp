// Decoding a whole FLAC file held in memory into mono signed 16-bit frames with libFLAC's stream decoder.
//
// The whole stream is decoded first; then STREAMINFO decides: its total sample count is the frame count, and
// a channel that delivered fewer samples fails the call. Decoder error reports are diagnostics only, since
// libFLAC resynchronises and what was received decides.
//
// While every block carries the channels STREAMINFO announces, its frames are mixed straight into the sink
// as it arrives. A block with other channels (a damaged or odd stream) turns the rest of the decode to
// keeping each channel's samples apart, as they come, and those frames are mixed once the stream is done:
// frame i is always made of sample i of each channel, whichever way it was reached.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/errors.h"
#include "import/audio_file.h"
#include "import/sample_conversion.h"

namespace vorp {
namespace {

// Frame counts the system handles: a longer stream (over 13 hours at 44.1 kHz) fails instead of allocating.
constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 31;
// Room for the announced total is set aside when the file is big enough to plausibly hold it, so that it does
// not grow and copy block after block; a lying total sets aside at most this many frames per file byte.
constexpr std::uint64_t kExpectedFramesPerFileByte = 4;

// Each channel's samples as 16-bit values, in stream order: a 16-bit sample's low 16 bits, a 24-bit sample
// shifted right by 8 (arithmetic: -1 stays -1).
using ChannelValues = std::vector<std::int16_t>;

std::int16_t valueOf(FLAC__int32 sample, bool shift) {
  return static_cast<std::int16_t>(shift ? sample >> 8 : sample);
}

struct StreamState {
  ByteSpan bytes;
  FrameSink& sink;
  std::size_t position = 0;
  std::optional<FLAC__StreamMetadata_StreamInfo> streamInfo;
  // Frames mixed straight into the sink (counted beyond its limit too), every channel having given as many
  // samples.
  std::size_t mixed = 0;
  // After a block with other channels: each channel's samples from frame `mixed` on.
  std::optional<std::vector<ChannelValues>> apart;
};

StreamState& stateOf(void* client) {
  return *static_cast<StreamState*>(client);
}

// The stream can give frames: its STREAMINFO is one that decodeFlac accepts.
bool acceptable(const FLAC__StreamMetadata_StreamInfo& info) {
  return info.channels >= 1 && info.channels <= 2 &&
         (info.bits_per_sample == 16 || info.bits_per_sample == 24) && info.total_samples < kMaxFrames;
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

void mixBlock(StreamState& state, const FLAC__Frame& frame, const FLAC__int32* const buffer[]) {
  const FLAC__StreamMetadata_StreamInfo& info = *state.streamInfo;
  const std::size_t count = std::min<std::uint64_t>(frame.header.blocksize, info.total_samples - state.mixed);
  const std::size_t limit = std::min<std::uint64_t>(state.sink.limit(), info.total_samples);
  const std::size_t kept = state.mixed < limit ? std::min(count, limit - state.mixed) : 0;
  if (kept > 0) {
    std::uint8_t* out = state.sink.room(state.mixed + kept) + 2 * state.mixed;
    const FLAC__int32* first = buffer[0];
    const FLAC__int32* second = info.channels == 2 ? buffer[1] : first;
    const auto mix = [&](auto shift) {
      mixFramesInto(out, kept, info.channels, [first, second, shift](std::size_t i, unsigned c) {
        return valueOf((c == 0 ? first : second)[i], shift);
      });
    };
    if (info.bits_per_sample == 24) {
      mix(std::true_type{});
    } else {
      mix(std::false_type{});
    }
  }
  state.mixed += count;
}

void keepApart(StreamState& state, const FLAC__Frame& frame, const FLAC__int32* const buffer[]) {
  const std::uint64_t total = state.streamInfo->total_samples;
  const bool shift = state.streamInfo->bits_per_sample == 24;
  std::vector<ChannelValues>& channels = *state.apart;
  if (channels.size() < frame.header.channels) channels.resize(frame.header.channels);
  for (unsigned c = 0; c < frame.header.channels; ++c) {
    ChannelValues& values = channels[c];
    const std::uint64_t have = state.mixed + values.size();
    const std::size_t kept = std::min<std::uint64_t>(frame.header.blocksize, total - std::min(total, have));
    const std::size_t start = values.size();
    values.resize(start + kept);
    for (std::size_t k = 0; k < kept; ++k) values[start + k] = valueOf(buffer[c][k], shift);
  }
}

// Keeps the frames up to the announced total; samples past it would be ignored anyway.
FLAC__StreamDecoderWriteStatus writeBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* client) {
  StreamState& state = stateOf(client);
  if (!state.streamInfo) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  if (state.streamInfo->total_samples >= kMaxFrames) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  if (!acceptable(*state.streamInfo))
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;  // refused once decoded
  if (!state.apart && frame->header.channels != state.streamInfo->channels) state.apart.emplace();
  if (state.apart) {
    keepApart(state, *frame, buffer);
  } else {
    mixBlock(state, *frame, buffer);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void keepStreamInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client) {
  if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  StreamState& state = stateOf(client);
  const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
  state.streamInfo = info;
  if (!acceptable(info)) return;
  const std::uint64_t plausible = std::uint64_t{state.bytes.size()} * kExpectedFramesPerFileByte;
  state.sink.expect(std::min(info.total_samples, plausible));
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

AudioFacts decodeFlacInto(ByteSpan bytes, FrameSink& sink) {
  StreamState state{.bytes = bytes, .sink = sink, .position = 0, .streamInfo = {}, .mixed = 0, .apart = {}};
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
  std::vector<ChannelValues> apart = state.apart ? std::move(*state.apart) : std::vector<ChannelValues>{};
  apart.resize(info.channels);
  for (const ChannelValues& values : apart) {
    if (state.mixed + values.size() < frameCount) {
      throw VorpError("Invalid FLAC file (only " + std::to_string(state.mixed + values.size()) + " of " +
                      std::to_string(frameCount) + " samples could be decoded)");
    }
  }

  // The frames that came after a block with other channels.
  const std::size_t kept = std::min(frameCount, sink.limit());
  if (kept > state.mixed) {
    const std::int16_t* first = apart[0].data();
    const std::int16_t* second = info.channels == 2 ? apart[1].data() : first;
    std::uint8_t* out = sink.room(kept) + 2 * state.mixed;
    mixFramesInto(out, kept - state.mixed, info.channels,
                  [first, second](std::size_t i, unsigned c) { return (c == 0 ? first : second)[i]; });
  }
  return AudioFacts{static_cast<double>(info.sample_rate), frameCount};
}

DecodedAudio decodeFlac(ByteSpan bytes) {
  NewFrames frames;
  const AudioFacts facts = decodeFlacInto(bytes, frames);
  return DecodedAudio{frames.take(facts.frameCount), facts.rate};
}

}  // namespace vorp
