// decodeFlac over streams encoded here with libFLAC's own stream encoder: the sample forms it accepts, the
// STREAMINFO total as the frame count, the refusals after decoding, and damaged streams.
#include <FLAC/stream_encoder.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

using FrameValues = std::vector<std::int16_t>;

// Encoder settings for one test stream; interleaved holds channels values per frame, in the
// stream's bit depth.
struct FlacStream {
  unsigned channels = 1;
  unsigned bits = 16;
  unsigned rate = 44100;
  std::vector<FLAC__int32> interleaved;
};

// An in-memory file that the encoder writes, seeks back into and rewrites (STREAMINFO with total and MD5).
struct EncodedFile {
  Bytes bytes;
  // Where the next write goes; seeks move it back so that later writes overwrite bytes already
  // written.
  std::size_t position = 0;
  std::vector<std::size_t> frameOffsets;  // each audio frame reaches the write callback whole
};

// Grows the buffer only when a write reaches past its end, so the rewrite at finish replaces bytes
// in place; only writes with a non-zero sample count are audio frames, and their start offsets are
// recorded.
FLAC__StreamEncoderWriteStatus writeEncoded(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                            std::size_t count, std::uint32_t samples, std::uint32_t,
                                            void* client) {
  auto& file = *static_cast<EncodedFile*>(client);
  if (samples != 0) file.frameOffsets.push_back(file.position);
  if (file.bytes.size() < file.position + count) file.bytes.resize(file.position + count);
  std::memcpy(file.bytes.data() + file.position, buffer, count);
  file.position += count;
  return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// Seek and tell only move or report the write position; they let the encoder go back over
// STREAMINFO when it finishes.
FLAC__StreamEncoderSeekStatus seekEncoded(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* client) {
  static_cast<EncodedFile*>(client)->position = offset;
  return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
}

FLAC__StreamEncoderTellStatus tellEncoded(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* client) {
  *offset = static_cast<EncodedFile*>(client)->position;
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

// Blocks of 16 samples, so that even short streams have several frames to lose.
EncodedFile encodeFlacFrames(const FlacStream& stream) {
  FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
  EncodedFile file;
  FLAC__stream_encoder_set_channels(encoder, stream.channels);
  FLAC__stream_encoder_set_bits_per_sample(encoder, stream.bits);
  FLAC__stream_encoder_set_sample_rate(encoder, stream.rate);
  FLAC__stream_encoder_set_blocksize(encoder, 16);
  // The nullptr is the metadata callback, which is not needed; the EncodedFile is the client data
  // handed to every callback above.
  EXPECT_EQ(FLAC__stream_encoder_init_stream(encoder, writeEncoded, seekEncoded, tellEncoded, nullptr, &file),
            FLAC__STREAM_ENCODER_INIT_STATUS_OK);
  // A frame is one value per channel, so a value count that does not divide by the channel count
  // would lose its remainder.
  const auto frames = static_cast<std::uint32_t>(stream.interleaved.size() / stream.channels);
  EXPECT_TRUE(FLAC__stream_encoder_process_interleaved(encoder, stream.interleaved.data(), frames));
  EXPECT_TRUE(FLAC__stream_encoder_finish(encoder));
  FLAC__stream_encoder_delete(encoder);
  return file;
}

Bytes encodeFlac(const FlacStream& stream) {
  return encodeFlacFrames(stream).bytes;
}

// The frame footer's CRC-16 (polynomial 0x8005, from the frame's sync code up to the footer).
void rewriteFrameCrc(Bytes& file, std::size_t frameStart, std::size_t frameEnd) {
  std::uint16_t crc = 0;
  for (std::size_t i = frameStart; i < frameEnd - 2; ++i) {
    crc ^= static_cast<std::uint16_t>(file[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
  }
  file[frameEnd - 2] = static_cast<std::uint8_t>(crc >> 8);
  file[frameEnd - 1] = static_cast<std::uint8_t>(crc);
}

// Rewrites STREAMINFO's 36-bit total sample count (bytes 21-25 of a file whose first block is STREAMINFO).
Bytes withAnnouncedTotal(Bytes file, std::uint64_t total) {
  // The total starts in the low four bits of byte 21; the high four belong to the field before it
  // and are kept, and bits of the total above 36 are dropped. For 5000 (0x1388) byte 21's low
  // nibble is 0 and bytes 22 to 25 become 00 00 13 88.
  file[21] = static_cast<std::uint8_t>((file[21] & 0xF0) | ((total >> 32) & 0x0F));
  for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<std::uint8_t>(total >> (24 - 8 * i));
  return file;
}

std::vector<FLAC__int32> ramp(std::size_t count, FLAC__int32 step) {
  std::vector<FLAC__int32> values(count);
  // Value i is i * step - 1000, so ramp(100, 11) runs from -1000 to 89, well inside 16 bits.
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<FLAC__int32>(i) * step - 1000;
  return values;
}

FrameValues asFrames(const std::vector<FLAC__int32>& values) {
  // Narrows each value to 16 bits, so only values that already fit can be compared this way.
  return FrameValues(values.begin(), values.end());
}

std::string failureOf(const Bytes& file) {
  return errorMessageOf([&] { decodeFlac(file); });
}

struct DecodedCase {
  const char* name;
  FlacStream stream;
  FrameValues frames;
};

class FlacSampleForms : public testing::TestWithParam<DecodedCase> {};

// Each stream is encoded here and decoded straight back, so any difference comes from the
// decoder's conversion and mixing.
TEST_P(FlacSampleForms, ConvertAndMixToMono16Bit) {
  const DecodedCase& c = GetParam();
  const DecodedAudio audio = decodeFlac(encodeFlac(c.stream));
  EXPECT_EQ(*audio.data, c.frames);
  EXPECT_EQ(audio.rate, c.stream.rate);
}

// 24-bit values move right by 8 bits arithmetically: -1 stays -1, 511 becomes 1 and 8388607
// becomes 32767. In stereo 32767 and 32767 give trunc(16383.5) = 16383, then trunc(16383 +
// 16383.5) = 32766, and -256 with 0 gives -1 and 0, mixing to trunc(-0.5) = 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, FlacSampleForms,
    testing::Values(
        DecodedCase{"Mono16Unchanged",
                    {.rate = 22050, .interleaved = {1, -1, 32767, -32768}},
                    {1, -1, 32767, -32768}},
        DecodedCase{"Stereo16CutsAfterEachChannel",
                    {.channels = 2, .interleaved = {3, 3, 1, 1, 32767, 32767, -32768, -32768, -3, -3}},
                    {2, 0, 32766, -32768, -2}},
        DecodedCase{"Mono24ShiftsRightArithmetically",
                    {.bits = 24, .rate = 96000, .interleaved = {-1, 8388607, -8388608, 256, 511}},
                    {-1, 32767, -32768, 1, 1}},
        DecodedCase{
            "Stereo24", {.channels = 2, .bits = 24, .interleaved = {8388607, 8388607, -256, 0}}, {32766, 0}}),
    [](const testing::TestParamInfo<DecodedCase>& info) { return std::string(info.param.name); });

TEST(FlacFrameCount, ManyBlocksDecodeInOrder) {
  // 1000 samples in blocks of 16 make 63 frames, the last one holding 8 samples.
  const std::vector<FLAC__int32> samples = ramp(1000, 7);
  EXPECT_EQ(*decodeFlac(encodeFlac({.interleaved = samples})).data, asFrames(samples));
}

TEST(FlacFrameCount, TotalZeroGivesNoFramesWithTheRate) {
  // With the total rewritten to 0 the stream's frames are still there, but none reach the result,
  // while the rate is kept.
  const DecodedAudio audio =
      decodeFlac(withAnnouncedTotal(encodeFlac({.rate = 32000, .interleaved = ramp(40, 3)}), 0));
  EXPECT_EQ(frameCount(audio.data), 0u);
  EXPECT_EQ(audio.rate, 32000);
}

TEST(FlacFrameCount, SamplesBeyondTheAnnouncedTotalAreIgnored) {
  const std::vector<FLAC__int32> samples = ramp(40, 3);
  // Announcing 20 of the 40 samples keeps exactly the first 20.
  const DecodedAudio audio = decodeFlac(withAnnouncedTotal(encodeFlac({.interleaved = samples}), 20));
  EXPECT_EQ(*audio.data, asFrames({samples.begin(), samples.begin() + 20}));
}

struct RefusedCase {
  const char* name;
  Bytes file;
  std::string message;
};

class FlacRefusals : public testing::TestWithParam<RefusedCase> {};

TEST_P(FlacRefusals, FailWithTheirMessage) {
  EXPECT_EQ(failureOf(GetParam().file), GetParam().message);
}

Bytes truncatedAfter(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

// 100 mono samples in blocks of 16 make 7 frames, the last holding 4; several tests below count on
// that split.
const Bytes kHundredSamples = encodeFlac({.interleaved = ramp(100, 11)});

// A cut at byte 20 falls inside STREAMINFO; the empty, WAV and bare-magic files fail at the same
// point. The channel and bit-depth refusals carry the value that was found.
INSTANTIATE_TEST_SUITE_P(
    AfterDecoding, FlacRefusals,
    testing::Values(RefusedCase{"Empty", Bytes{}, "Failed to read FLAC metadata"},
                    RefusedCase{"WavBytes", WavBuilder().fmt({}).data(pcm16({1, 2, 3})).bytes(),
                                "Failed to read FLAC metadata"},
                    RefusedCase{"MagicOnly", Bytes{'f', 'L', 'a', 'C'}, "Failed to read FLAC metadata"},
                    RefusedCase{"CutInsideStreamInfo", truncatedAfter(kHundredSamples, 20),
                                "Failed to read FLAC metadata"},
                    RefusedCase{"ThreeChannels", encodeFlac({.channels = 3, .interleaved = ramp(48, 1)}),
                                "Unsupported number of channels: 3"},
                    RefusedCase{"TwelveBits", encodeFlac({.bits = 12, .interleaved = ramp(32, 1)}),
                                "Unsupported bit depth: 12"},
                    RefusedCase{"EightBits", encodeFlac({.bits = 8, .interleaved = {1, 2, 3}}),
                                "Unsupported bit depth: 8"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The first announced total is larger than the 100 samples the stream holds; the second is one
// past the largest 32-bit signed count, refused on the announced total alone.
INSTANTIATE_TEST_SUITE_P(
    DamagedStreams, FlacRefusals,
    testing::Values(RefusedCase{"StreamInfoAnnouncesMoreThanThereIs",
                                withAnnouncedTotal(kHundredSamples, 5000),
                                "Invalid FLAC file (only 100 of 5000 samples could be decoded)"},
                    RefusedCase{"AnnouncesTwoToTheThirtyFirstSamples",
                                withAnnouncedTotal(kHundredSamples, 1ull << 31),
                                "FLAC file too long (2147483648 samples; at most 2147483647 are supported)"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(FlacDamage, TruncatedStreamFailsWithTheCountsDecoded) {
  // Dropping 30 bytes cuts into the last frames; how many samples survive depends on frame sizes,
  // so only the wording and the announced 100 are matched.
  EXPECT_THAT(failureOf(truncatedAfter(kHundredSamples, kHundredSamples.size() - 30)),
              testing::MatchesRegex("Invalid FLAC file \\(only [0-9]+ of 100 samples could be decoded\\)"));
}

TEST(FlacDamage, FrameWithBadChecksumIsLostAndReported) {
  Bytes file = kHundredSamples;
  // The last frame holds 4 samples, so losing it leaves 96 of 100.
  file.back() ^= 0x5A;  // the last frame's CRC-16

  // The decoder's error report goes to stderr, so it is captured to check that the lost frame was
  // reported as a CRC mismatch.
  testing::internal::CaptureStderr();
  EXPECT_EQ(failureOf(file), "Invalid FLAC file (only 96 of 100 samples could be decoded)");
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("FLAC decoder error: frame CRC mismatch"));
}

// A changed sample inside a frame whose checksum still holds: it decodes, and only the MD5 signature
// disagrees.
TEST(FlacDamage, DamagedButDecodableFrameStillImports) {
  const std::vector<FLAC__int32> samples = ramp(100, 11);
  EncodedFile encoded = encodeFlacFrames({.interleaved = samples});
  Bytes& file = encoded.bytes;
  ASSERT_EQ(encoded.frameOffsets.size(), 7u);
  // With blocks of 16, frame 2 holds samples 32 to 47 and ends where frame 3 begins; 7 offsets
  // confirm the split described at kHundredSamples.
  const std::size_t frameStart = encoded.frameOffsets[2];
  const std::size_t frameEnd = encoded.frameOffsets[3];
  file[frameStart + 9] ^=
      0x01;  // the low bit of the block's first warm-up sample, after a 7-byte frame header
  // The checksum is recomputed over the changed bytes so that libFLAC accepts the frame and
  // decodes the changed value.
  rewriteFrameCrc(file, frameStart, frameEnd);

  const DecodedAudio audio = decodeFlac(file);
  ASSERT_EQ(frameCount(audio.data), samples.size());
  const FrameValues& frames = *audio.data;
  // Only samples 32 to 47 may differ: the frames before and after are untouched.
  EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 32, frames.begin()));
  EXPECT_FALSE(std::equal(samples.begin() + 32, samples.begin() + 48, frames.begin() + 32));
  EXPECT_TRUE(std::equal(samples.begin() + 48, samples.end(), frames.begin() + 48));
}

// Blocks whose channels differ from STREAMINFO's (spliced in from another stream): each channel keeps its
// samples in the order they came, and frame i is made of sample i of each announced channel.
Bytes spliced(const EncodedFile& first, const EncodedFile& second, std::size_t frameFromSecond,
              std::size_t frameBackToFirst) {
  Bytes file(first.bytes.begin(), first.bytes.begin() + first.frameOffsets[frameFromSecond]);
  const auto frameEnd = [](const EncodedFile& encoded, std::size_t frame) {
    return frame < encoded.frameOffsets.size() ? encoded.bytes.begin() + encoded.frameOffsets[frame]
                                               : encoded.bytes.end();
  };
  file.insert(file.end(), second.bytes.begin() + second.frameOffsets[frameFromSecond],
              frameEnd(second, frameBackToFirst));
  file.insert(file.end(), frameEnd(first, frameBackToFirst), first.bytes.end());
  return file;
}

// The two-channel rule in double form, written out so the expected values below do not depend on
// the decoder's own helper.
std::int16_t mixedPair(std::int32_t left, std::int32_t right) {
  const double half = std::trunc(left / 2.0);
  return static_cast<std::int16_t>(std::trunc(half + right / 2.0));
}

TEST(FlacChannelChange, EachChannelKeepsItsOwnOrder) {
  const std::vector<FLAC__int32> mono = ramp(64, 7);
  std::vector<FLAC__int32> stereo;
  // The second channel is 3 * value + 11, so the two channels of each stereo frame differ and a
  // swap or a mix-up would show.
  for (FLAC__int32 value : ramp(64, 5)) {
    stereo.push_back(value);
    stereo.push_back(3 * value + 11);
  }
  const EncodedFile monoFile = encodeFlacFrames({.channels = 1, .interleaved = mono});
  const EncodedFile stereoFile = encodeFlacFrames({.channels = 2, .interleaved = stereo});
  // 64 samples in blocks of 16 give four frames in each stream, so block indexes 1 to 3 exist in
  // both.
  ASSERT_EQ(monoFile.frameOffsets.size(), 4u);
  ASSERT_EQ(stereoFile.frameOffsets.size(), 4u);

  // A mono stream with stereo blocks 1 and 2: the first channel of every block.
  FrameValues expected = asFrames(mono);
  // Blocks 1 and 2 hold frames 16 to 47; in the mono stream only the first channel of those stereo
  // blocks is used.
  for (std::size_t i = 16; i < 48; ++i) expected[i] = static_cast<std::int16_t>(stereo[2 * i]);
  EXPECT_EQ(*decodeFlac(spliced(monoFile, stereoFile, 1, 3)).data, expected);

  // A stereo stream announcing 48 frames, with mono block 2: the second channel runs a block behind from
  // there, and its block 3 makes frames 32 to 47 with the mono block.
  const Bytes file = withAnnouncedTotal(spliced(stereoFile, monoFile, 2, 3), 48);
  expected.assign(48, 0);
  for (std::size_t i = 0; i < 32; ++i) expected[i] = mixedPair(stereo[2 * i], stereo[2 * i + 1]);
  for (std::size_t i = 32; i < 48; ++i) expected[i] = mixedPair(mono[i], stereo[2 * (i + 16) + 1]);
  EXPECT_EQ(*decodeFlac(file).data, expected);
  // Announcing 64 fails because the right channel only ever has 48 samples, the smaller channel
  // setting the count decoded.
  EXPECT_EQ(failureOf(withAnnouncedTotal(file, 64)),
            "Invalid FLAC file (only 48 of 64 samples could be decoded)");
}

}  // namespace
}  // namespace vorp
