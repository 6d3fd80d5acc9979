// The SoundFont reader over banks built in code: the key map, positions, rates, keys, frames and sources.
#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "import/multisample_file.h"
#include "import/sf2_builder.h"

namespace vorp {
namespace {

using test::Sf2Builder;
using test::Sf2Gen;
using test::Sf2Header;
namespace gen = test::gen;

// The reader is handed this path, and it comes back in every sample's source and as the filepath
// field of the source's JSON (see the sources test).
const std::string bankPath = "/kits/bank.sf2";

// Builds fresh bytes on every call, so two reads of one builder read identical bytes.
std::vector<Waveform> read(const Sf2Builder& bank) {
  auto bytes = bank.build();
  return readSf2(bankPath, bytes);
}

// Frames i*3-7, so ramp(3) is -7, -4, -1: no two frames are equal, so a test can tell which slice
// of the data was kept, and negative values pass through the builder's unsigned write.
std::vector<std::int16_t> ramp(int count) {
  std::vector<std::int16_t> frames;
  for (int i = 0; i < count; ++i) frames.push_back(static_cast<std::int16_t>(i * 3 - 7));
  return frames;
}

// Top keys in the order the reader returns the samples, which the key-map cases show is ascending
// by top key, not by zone order.
std::vector<double> highKeys(const Waveform& waveform) {
  std::vector<double> keys;
  for (const auto& sample : waveform.samples) keys.push_back(sample.highKey);
  return keys;
}

std::vector<std::string> names(const Waveform& waveform) {
  std::vector<std::string> out;
  for (const auto& sample : waveform.samples) out.push_back(sample.name);
  return out;
}

// Key ranges of the zones, in zone order, and the names of the samples the key map keeps.
struct KeyMapCase {
  const char* what;
  std::vector<std::pair<int, int>> ranges;  // low, high; -1 for a zone without a key range
  // Samples are named z plus their zone's index, so this lists which zones survive, in output
  // order.
  std::vector<std::string> kept;
  std::vector<double> highKeys;
};

class Sf2KeyMapTest : public testing::TestWithParam<KeyMapCase> {};

// Every zone gets its own ten frames and header, so a kept name identifies exactly one zone.
TEST_P(Sf2KeyMapTest, KeepsTheZonesThatPlayAKey) {
  const auto& c = GetParam();
  Sf2Builder bank;
  std::vector<Sf2Builder::Zone> zones;
  for (std::size_t i = 0; i < c.ranges.size(); ++i) {
    int id = bank.sample(ramp(10), Sf2Header{.name = "z" + std::to_string(i)});
    Sf2Builder::Zone zone;
    // A range of -1 leaves the key-range generator out, so the zone holds only its sample ID.
    if (c.ranges[i].first >= 0) zone.push_back(gen::keyRange(c.ranges[i].first, c.ranges[i].second));
    zone.push_back(gen::sampleID(id));
    zones.push_back(zone);
  }
  bank.instrument("keys", zones);
  auto waveforms = read(bank);
  ASSERT_EQ(waveforms.size(), 1u);
  EXPECT_EQ(names(waveforms[0]), c.kept) << c.what;
  EXPECT_EQ(highKeys(waveforms[0]), c.highKeys) << c.what;
}

// The cases show the rules: output is ordered by top key; a zone wholly inside a wider earlier one
// is dropped; identical ranges keep only the later zone; equal tops over different ranges keep
// both; a zone without a range gets top key 0; a reversed range is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sf2KeyMapTest,
    testing::Values(KeyMapCase{"two halves", {{0, 60}, {61, 127}}, {"z0", "z1"}, {60, 127}},
                    KeyMapCase{"halves given high first", {{61, 127}, {0, 60}}, {"z1", "z0"}, {60, 127}},
                    KeyMapCase{"equal top keys", {{0, 60}, {30, 60}}, {"z0", "z1"}, {60, 60}},
                    KeyMapCase{"a zone inside a wider one", {{0, 127}, {20, 40}}, {"z0"}, {127}},
                    KeyMapCase{"the same keys twice: the later wins", {{0, 127}, {0, 127}}, {"z1"}, {127}},
                    KeyMapCase{
                        "no key range covers key 0 only", {{-1, -1}, {1, 127}}, {"z0", "z1"}, {0, 127}},
                    KeyMapCase{"a gap between zones", {{0, 10}, {20, 30}}, {"z0", "z1"}, {10, 30}},
                    KeyMapCase{"a reversed range plays nothing", {{90, 80}, {0, 127}}, {"z1"}, {127}}));

// Both zones are kept, as in the key-map case, and the waveform reports the overlap through its
// error message rather than the read throwing.
TEST(Sf2Reader, EqualTopKeysOverlapInTheModel) {
  Sf2Builder bank;
  int a = bank.sample(ramp(10));
  int b = bank.sample(ramp(10));
  bank.instrument("layers",
                  {{gen::keyRange(0, 60), gen::sampleID(a)}, {gen::keyRange(30, 60), gen::sampleID(b)}});
  EXPECT_EQ(read(bank)[0].errorMessage(), "Overlapping zones");
}

// Ops 0 to 3 are the start, end, loop-start and loop-end offsets. The header sits at absolute 5,
// but positions come out relative to it: start 0+3=3, end 90-5=85, loop 20+2=22 and 80-4=76. The
// frames copied are the header's 90, not the offset range.
TEST(Sf2Reader, PositionsComeFromTheHeaderAndTheOffsets) {
  Sf2Builder bank;
  bank.sample(ramp(5));  // so the second header does not start at 0
  int id = bank.sample(ramp(100), Sf2Header{.end = 90, .loopStart = 20, .loopEnd = 80});
  bank.instrument("offsets", {{{0, 3}, {1, -5}, {2, 2}, {3, -4}, gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  const auto& sample = waveforms[0].samples.at(0);
  EXPECT_EQ(sample.start, 3);
  EXPECT_EQ(sample.end, 85);
  EXPECT_EQ(sample.loopStart, 22);
  EXPECT_EQ(sample.loopEnd, 76);
  EXPECT_EQ(sample.frames(), 90u);
  // The first frame is the second block's, not the five-frame block's written before it.
  EXPECT_EQ((*sample.data)[0], ramp(100)[0]);
  EXPECT_EQ(sample.name, "sample");
}

// Trace: start offset 4 gives start 4, and the loop end is 40+20=60, left above the end of 50.
TEST(Sf2Reader, GeneratorsTakeEffectInFileOrder) {
  Sf2Builder bank;
  int id = bank.sample(ramp(50), Sf2Header{.loopStart = 10, .loopEnd = 40});
  // The loop-end offset comes after the sample ID, so it is not lowered to the end.
  bank.instrument("late", {{gen::keyRange(0, 127), gen::sampleID(id), {0, 4}, {3, 20}}});
  auto waveforms = read(bank);
  const auto& sample = waveforms[0].samples.at(0);
  EXPECT_EQ(sample.start, 4);
  EXPECT_EQ(sample.loopEnd, 60);
  EXPECT_EQ(sample.end, 50);
}

// The header's loop end of 70 lies past its end of 50 and is lowered to 50 when the sample ID is
// applied.
TEST(Sf2Reader, HeaderLoopEndPastTheEndIsLoweredToTheEnd) {
  Sf2Builder bank;
  int id = bank.sample(ramp(50), Sf2Header{.loopStart = 10, .loopEnd = 70});
  bank.instrument("loop", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  const auto& sample = waveforms[0].samples.at(0);
  EXPECT_EQ(sample.loopEnd, 50);
  EXPECT_EQ(sample.end, 50);
}

// The header runs from absolute 6 to 40, but the data holds only 10 frames: the copy stops at
// 10-6=4 frames, while the end stays at 40-6=34.
TEST(Sf2Reader, FramesStopWhereTheDataEnds) {
  Sf2Builder bank;
  bank.sample(ramp(10));
  int id = bank.header(Sf2Header{.start = 6, .end = 40});
  bank.instrument("short", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  const auto& sample = waveforms[0].samples.at(0);
  EXPECT_EQ(sample.frames(), 4u);
  EXPECT_EQ(sample.end, 34);
  auto frames = ramp(10);
  EXPECT_EQ(*sample.data, std::vector<std::int16_t>(frames.begin() + 6, frames.end()));
}

// End minus start is 2-8=-6; the read still succeeds, and the waveform reports the empty sample
// through its error message.
TEST(Sf2Reader, AHeaderEndingBeforeItsStartHasNoFrames) {
  Sf2Builder bank;
  bank.sample(ramp(10));
  int id = bank.header(Sf2Header{.start = 8, .end = 2});
  bank.instrument("reversed", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  EXPECT_EQ(waveforms[0].samples.at(0).frames(), 0u);
  EXPECT_EQ(waveforms[0].samples.at(0).end, -6);
  EXPECT_EQ(waveforms[0].errorMessage(), "Missing sample data");
}

// Compares the data handles, not their contents: every zone naming one header, across instruments
// too, holds the same frames.
TEST(Sf2Reader, ZonesOfOneHeaderShareItsFrames) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10));
  bank.instrument("a",
                  {{gen::keyRange(0, 60), gen::sampleID(id)}, {gen::keyRange(61, 127), gen::sampleID(id)}});
  bank.instrument("b", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  EXPECT_EQ(waveforms[0].samples[0].data, waveforms[0].samples[1].data);
  EXPECT_EQ(waveforms[0].samples[0].data, waveforms[1].samples[0].data);
}

struct LoopModeCase {
  std::int16_t amount;
  double loopMode;
};
class Sf2LoopModeTest : public testing::TestWithParam<LoopModeCase> {};

// Op 54 is the sample-modes generator; modes 1 and 3 loop and give loop mode 2, while 0 and 2 give
// 0.
TEST_P(Sf2LoopModeTest, SampleModesGiveTheLoopMode) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10));
  bank.instrument("loop", {{gen::keyRange(0, 127), {54, GetParam().amount}, gen::sampleID(id)}});
  EXPECT_EQ(read(bank)[0].samples.at(0).loopMode, GetParam().loopMode);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sf2LoopModeTest,
                         testing::Values(LoopModeCase{0, 0}, LoopModeCase{1, 2}, LoopModeCase{2, 0},
                                         LoopModeCase{3, 2}));

// Ops 51 and 52 are coarse tune in semitones and fine tune in cents; the header's correction is in
// cents. First trace: 44100 times 2^(12/1200) times 2^(-1/12) is about 41,914. The second zone
// lists fine tune before coarse tune.
TEST(Sf2Reader, RateAppliesPitchCorrectionThenCoarseThenFineTune) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10), Sf2Header{.sampleRate = 44100, .pitchCorrection = 12});
  bank.instrument("tuned", {{gen::keyRange(0, 127), {51, -1}, gen::sampleID(id)}});
  bank.instrument("fine", {{gen::keyRange(0, 127), {52, 30}, {51, 2}, gen::sampleID(id)}});
  auto waveforms = read(bank);
  EXPECT_DOUBLE_EQ(waveforms[0].samples.at(0).rate,
                   44100 * std::pow(2.0, 12 / 1200.0) * std::pow(2.0, -1 / 12.0));
  EXPECT_DOUBLE_EQ(waveforms[1].samples.at(0).rate,
                   44100 * std::pow(2.0, 12 / 1200.0) * std::pow(2.0, 2 / 12.0) * std::pow(2.0, 30 / 1200.0));
}

struct RootKeyCase {
  const char* what;
  std::vector<Sf2Gen> generators;
  double key;
};
class Sf2RootKeyTest : public testing::TestWithParam<RootKeyCase> {};

// The header's pitch is 64, so any other expected key must come from a generator.
TEST_P(Sf2RootKeyTest, ChoosesTheRootKey) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10), Sf2Header{.originalPitch = 64});
  auto zone = GetParam().generators;
  zone.push_back(gen::keyRange(0, 127));
  zone.push_back(gen::sampleID(id));
  bank.instrument("root", {zone});
  EXPECT_EQ(read(bank)[0].samples.at(0).key, GetParam().key) << GetParam().what;
}

// Op 46 is the key number and op 58 the overriding root key; the overriding root key wins in
// either order, and of repeated generators the last one counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sf2RootKeyTest,
    testing::Values(RootKeyCase{"the header's pitch", {}, 64}, RootKeyCase{"key number", {{46, 50}}, 50},
                    RootKeyCase{"overriding root key", {{46, 50}, {58, 70}}, 70},
                    RootKeyCase{"overriding root key before the key number", {{58, 70}, {46, 50}}, 70},
                    RootKeyCase{"the last of repeated generators", {{58, 70}, {58, 72}}, 72}));

// A header pitch of 255 drops the zone even though op 58 supplies a root key.
TEST(Sf2Reader, AHeaderPitchAbove127DropsTheZoneEvenWithARootKey) {
  Sf2Builder bank;
  int unpitched = bank.sample(ramp(10), Sf2Header{.name = "noise", .originalPitch = 255});
  int pitched = bank.sample(ramp(10), Sf2Header{.name = "tone"});
  bank.instrument("kit", {{gen::keyRange(0, 127), {58, 60}, gen::sampleID(unpitched)},
                          {gen::keyRange(0, 60), gen::sampleID(pitched)}});
  EXPECT_EQ(names(read(bank)[0]), std::vector<std::string>{"tone"});

  Sf2Builder onlyNoise;
  int id = onlyNoise.sample(ramp(10), Sf2Header{.originalPitch = 255});
  onlyNoise.instrument("noise", {{gen::keyRange(0, 127), {58, 60}, gen::sampleID(id)}});
  // Only a VorpError is caught; a read that returns fails here, and any other exception fails the
  // test anyway.
  try {
    read(onlyNoise);
    ADD_FAILURE() << "no failure";
  } catch (const VorpError& error) {
    EXPECT_STREQ(error.what(), "Waveform has no samples");
  }
}

// The first zone has no sample ID, and none of its coarse tune, loop mode or key range reaches the
// second zone: the rate stays 22050, the mode 0 and the top key 127.
TEST(Sf2Reader, AGlobalZoneLendsNothing) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10), Sf2Header{.sampleRate = 22050});
  bank.instrument("global",
                  {{{51, 12}, {54, 1}, gen::keyRange(0, 30)}, {gen::keyRange(0, 127), gen::sampleID(id)}});
  auto waveforms = read(bank);
  ASSERT_EQ(waveforms[0].samples.size(), 1u);
  EXPECT_EQ(waveforms[0].samples[0].rate, 22050);
  EXPECT_EQ(waveforms[0].samples[0].loopMode, 0);
  EXPECT_EQ(waveforms[0].samples[0].highKey, 127);
}

TEST(Sf2Reader, SourcesNameTheWaveformAndThePositionInIt) {
  Sf2Builder bank;
  int id = bank.sample(ramp(10));
  bank.instrument("first", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  bank.instrument("second", {{gen::keyRange(61, 127), gen::sampleID(id)},
                             {gen::keyRange(0, 30), gen::sampleID(id)},
                             {gen::keyRange(31, 60), gen::sampleID(id)}});
  auto waveforms = read(bank);
  ASSERT_EQ(waveforms.size(), 2u);
  EXPECT_EQ(waveforms[0].name, "first");
  EXPECT_EQ(waveforms[1].name, "second");
  EXPECT_EQ(waveforms[1].source, "");
  EXPECT_EQ(highKeys(waveforms[1]), (std::vector<double>{30, 60, 127}));
  // The zone in a source is the sample's position in the sorted output, not its file order:
  // samples[0] has top key 30, which is file zone 1.
  for (int zone = 0; zone < 3; ++zone)
    EXPECT_EQ(waveforms[1].samples[zone].source, SampleSource::sf2(1, bankPath, zone));
  EXPECT_EQ(waveforms[1].samples[0].source->json().dump(),
            R"({"type":"sf2","instrument":1,"filepath":"/kits/bank.sf2","zone":0,"velocity":127})");
}

// Sources and frame contents must match between the two reads, not just their counts.
TEST(Sf2Reader, ReadingTheSameBytesTwiceGivesTheSameAnswer) {
  Sf2Builder bank;
  int id = bank.sample(ramp(20), Sf2Header{.loopStart = 2, .loopEnd = 12});
  bank.instrument("one",
                  {{gen::keyRange(0, 64), gen::sampleID(id)}, {gen::keyRange(65, 127), gen::sampleID(id)}});
  auto first = read(bank);
  auto second = read(bank);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t z = 0; z < first[0].samples.size(); ++z) {
    EXPECT_EQ(first[0].samples[z].source, second[0].samples[z].source);
    EXPECT_EQ(*first[0].samples[z].data, *second[0].samples[z].data);
  }
}

}  // namespace
}  // namespace vorp
