// decodeWav over files built byte by byte: every accepted sample form, the chunk layouts it reads, its checks
// in order with their messages, and broken files that must fail without reading past the bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

using FrameValues = std::vector<std::int16_t>;

// Hands decodeWav on the whole file to errorMessageOf as a callable, so each refused case comes
// down to one string compared with its expected message.
std::string failureOf(const Bytes& file) {
  return errorMessageOf([&] { decodeWav(file); });
}

// One accepted file: `format` becomes the fmt chunk, `samples` the data body, and `frames` the
// mono 16-bit values the decoder must give back.
struct AcceptedCase {
  const char* name;
  WavFormatFields format;
  Bytes samples;
  FrameValues frames;
};

class WavSampleForms : public testing::TestWithParam<AcceptedCase> {};

// Each file holds just a fmt chunk and a data chunk, and the rate must come back unchanged
// whatever the sample form.
TEST_P(WavSampleForms, ConvertAndMixToMono16Bit) {
  const AcceptedCase& c = GetParam();
  const DecodedAudio audio = decodeWav(WavBuilder().fmt(c.format).data(c.samples).bytes());
  EXPECT_EQ(*audio.data, c.frames);
  EXPECT_EQ(audio.rate, c.format.rate);
}

// Float cases scale by 32767, cut toward zero and clamp: 0.5 gives 16383, -2.0 gives -32768, and a
// not-a-number sample gives 0. In stereo each channel adds half, and a not-a-number channel zeroes
// the sum at its step, so (0.5, NaN) gives 0 but (NaN, 0.5) gives 8191.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Integer cases keep the top 16 bits: unsigned 8-bit 255 becomes (255 - 128) * 256 = 32512, and
// 24-bit 0x7FFFFF shifts down to 32767 while -1 stays -1. Stereo halves each channel toward zero
// before adding, so (3, 3) gives 1 + 1 = 2 and (-3, -3) gives -2. 64 bits under code 1 are read as
// doubles, and a trailing part frame is dropped, so stereo {4, 4, 9} yields only 4.
INSTANTIATE_TEST_SUITE_P(
    Forms, WavSampleForms,
    testing::Values(
        AcceptedCase{"Unsigned8Mono", {.bits = 8}, pcm8({0, 128, 255}), {-32768, 0, 32512}},
        AcceptedCase{"Signed16Mono", {.rate = 22050}, pcm16({1, -1, 32767, -32768}), {1, -1, 32767, -32768}},
        AcceptedCase{"Signed16StereoCutsAfterEachChannel",
                     {.channels = 2},
                     pcm16({3, 3, 1, 1, 32767, 32767, -32768, -32768, -3, -3}),
                     {2, 0, 32766, -32768, -2}},
        AcceptedCase{"Signed24Mono",
                     {.bits = 24},
                     Bytes{0x00, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F},
                     {128, -1, -32768, 32767}},
        AcceptedCase{"Signed24StereoSecondChannelAtItsOwnOffset",
                     {.channels = 2, .bits = 24},
                     pcm24({256 * 256, 512 * 256, 0, -2 * 256}),
                     {384, -1}},
        AcceptedCase{"Signed32Mono",
                     {.bits = 32},
                     pcm32({2147483647, -2147483648LL, -1, 65535}),
                     {32767, -32768, -1, 0}},
        AcceptedCase{"Float32Mono",
                     {.code = 3, .bits = 32},
                     float32({1.0f, -1.0f, 2.0f, -2.0f, 0.5f, kNaN}),
                     {32767, -32767, 32767, -32768, 16383, 0}},
        AcceptedCase{"Float32StereoNotANumberZeroesAtItsStep",
                     {.code = 3, .channels = 2, .bits = 32},
                     float32({0.5f, kNaN, kNaN, 0.5f}),
                     {0, 8191}},
        AcceptedCase{
            "Float64Mono", {.code = 3, .bits = 64}, float64({0.25, -1.0, 3.0}), {8191, -32767, 32767}},
        AcceptedCase{"IntegerCode64BitsReadAsDoubles", {.bits = 64}, float64({-0.25, 1.0}), {-8191, 32767}},
        AcceptedCase{"PartFrameAtTheEndIgnored", {.channels = 2}, pcm16({4, 4, 9}), {4}},
        AcceptedCase{"EmptyDataGivesNoFrames", {.rate = 48000}, {}, {}},
        AcceptedCase{"EighteenByteFmtBody", {.bodySize = 18}, pcm16({5, -5}), {5, -5}},
        AcceptedCase{"FortyByteFmtBody", {.channels = 2, .bodySize = 40}, pcm16({6, 6}), {6}}),
    [](const testing::TestParamInfo<AcceptedCase>& info) { return std::string(info.param.name); });

// The JUNK body is 3 bytes with no pad, so fmt starts at offset 12 + 8 + 3 = 23; the decoder must
// step by the declared size alone.
TEST(WavChunkLayout, SkipsOneLeadingJunkChunkOfOddSizeWithoutPadByte) {
  const Bytes file = WavBuilder().junk(3).fmt({}).data(pcm16({7, -7})).bytes();
  EXPECT_EQ(*decodeWav(file).data, (FrameValues{7, -7}));
}

// The 5-byte LIST chunk puts data at 12 + 24 + 13 = 49, an odd offset; stereo (10, 20) halves to 5
// + 10 = 15.
TEST(WavChunkLayout, WalksPastOtherChunksToDataAtAnOddOffset) {
  const Bytes file =
      WavBuilder().fmt({.channels = 2}).chunk("LIST", Bytes(5, 'x')).data(pcm16({10, 20, -10, -20})).bytes();
  EXPECT_EQ(*decodeWav(file).data, (FrameValues{15, -15}));
}

// The trailing LIST declares far more than its 2 bytes, so success shows the decoder stops once
// the data body is read.
TEST(WavChunkLayout, ReadsNothingAfterTheDataBody) {
  Bytes file = WavBuilder().fmt({}).data(pcm16({1})).chunk("LIST", Bytes(2, 0), 0xFFFFFFF0).bytes();
  EXPECT_EQ(*decodeWav(file).data, (FrameValues{1}));
}

struct RefusedCase {
  const char* name;
  Bytes file;
  std::string message;
};

class WavRefusals : public testing::TestWithParam<RefusedCase> {};

// Both instantiations below share this test: first the order of checks, then files cut short or
// sized past their end.
TEST_P(WavRefusals, FailWithTheirMessage) {
  EXPECT_EQ(failureOf(GetParam().file), GetParam().message);
}

// Two bytes, one mono 16-bit frame, so data is present wherever a later check must be reached.
const Bytes kOneSample = pcm16({1});

// The order runs RIFF, WAVE, fmt, format code, channels, float bit depth, data walk, then bit
// depth. Only one JUNK chunk may come before fmt. Code 65534 prints as hex fffe and fails before
// its 9 channels are seen; 3 float channels at 16 bits fail on channels first; 12 bits with no
// data chunk fail on the missing data, and with one on the depth.
INSTANTIATE_TEST_SUITE_P(
    InCheckOrder, WavRefusals,
    testing::Values(
        RefusedCase{"NoRiff", WavBuilder().magic("RIFX", "WAVE").fmt({}).data(kOneSample).bytes(),
                    "Invalid WAV file (missing RIFF magic number)"},
        RefusedCase{"ShorterThanRiff", Bytes{'R', 'I'}, "Invalid WAV file (missing RIFF magic number)"},
        RefusedCase{"NoWave", WavBuilder().magic("RIFF", "AVI ").fmt({}).data(kOneSample).bytes(),
                    "Invalid WAV file (missing WAVE magic number)"},
        RefusedCase{"ListChunkBeforeFmt",
                    WavBuilder().chunk("LIST", Bytes(4, 0)).fmt({}).data(kOneSample).bytes(),
                    "Invalid WAV file (missing fmt magic number)"},
        RefusedCase{"TwoJunkChunksBeforeFmt", WavBuilder().junk(2).junk(2).fmt({}).data(kOneSample).bytes(),
                    "Invalid WAV file (missing fmt magic number)"},
        RefusedCase{"ExtensibleFormat",
                    WavBuilder().fmt({.code = 65534, .channels = 9}).data(kOneSample).bytes(),
                    "Unsupported sample format: fffe"},
        RefusedCase{"AdpcmFormat", WavBuilder().fmt({.code = 2}).data(kOneSample).bytes(),
                    "Unsupported sample format: 2"},
        RefusedCase{"NoChannels", WavBuilder().fmt({.channels = 0}).data(kOneSample).bytes(),
                    "Unsupported number of channels: 0"},
        RefusedCase{"ThreeChannelFloatWith16BitsFailsOnChannels",
                    WavBuilder().fmt({.code = 3, .channels = 3, .bits = 16}).data(kOneSample).bytes(),
                    "Unsupported number of channels: 3"},
        RefusedCase{"Float16BitsBeforeTheDataWalk", WavBuilder().fmt({.code = 3, .bits = 16}).bytes(),
                    "Floating point format only supported for 32 and 64 bit samples"},
        RefusedCase{"DataWalkBeforeBitDepth", WavBuilder().fmt({.bits = 12}).bytes(),
                    "Invalid WAV file (no data chunk)"},
        RefusedCase{"TwelveBits", WavBuilder().fmt({.bits = 12}).data(kOneSample).bytes(),
                    "Unsupported bit depth: 12"},
        RefusedCase{"ZeroBits", WavBuilder().fmt({.bits = 0}).data(kOneSample).bytes(),
                    "Unsupported bit depth: 0"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Takes the file by value and shrinks the copy to its first `size` bytes.
Bytes truncatedAfter(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

// The header is 12 bytes and the 16-byte fmt chunk ends at 36, so a cut at 30 ends inside the fmt
// body and one at 39 leaves 3 bytes of the data header. Sizes of 0xFFFFFFFF must report truncation
// without reaching past the bytes, and a data chunk declaring 16 bytes over 8 fails even for
// 64-bit samples.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, WavRefusals,
    testing::Values(
        RefusedCase{"HeaderOnly", WavBuilder().bytes(), "Invalid WAV file (truncated)"},
        RefusedCase{"JunkSizePastTheEnd", WavBuilder().chunk("JUNK", Bytes(2, 0), 1000).fmt({}).bytes(),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"EndsInsideFmt", truncatedAfter(WavBuilder().fmt({}).data(kOneSample).bytes(), 30),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"ChunkSizePastTheEnd",
                    WavBuilder().fmt({}).chunk("LIST", Bytes(4, 0), 0xFFFFFFFF).data(kOneSample).bytes(),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"EndsInsideAChunkHeader",
                    truncatedAfter(WavBuilder().fmt({}).data(kOneSample).bytes(), 39),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"DataPastTheEnd", WavBuilder().fmt({}).data(pcm16({1, 2}), 6).bytes(),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"HugeDataSize", WavBuilder().fmt({.bits = 8}).data(pcm8({1}), 0xFFFFFFFF).bytes(),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"DoubleDataPastTheEnd", WavBuilder().fmt({.bits = 64}).data(float64({0.5}), 16).bytes(),
                    "Invalid WAV file (truncated)"},
        RefusedCase{"NoDataChunk", WavBuilder().fmt({}).chunk("LIST", Bytes(3, 0)).bytes(),
                    "Invalid WAV file (no data chunk)"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorp
