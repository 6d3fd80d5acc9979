// Card images too large for one part of the write: every sample's frames decoded into their place across the
// parts, and a store that fails half way leaves the old image and nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "cardfiles/card_image.h"
#include "cardfiles/card_image_layout.h"
#include "import/audio_file.h"
#include "import/sf2_builder.h"
#include "import/wav_builder.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

Bytes readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Sample sampleOf(double end) {
  Sample sample;
  sample.rate = 44100;
  sample.volume = 127;
  sample.key = 60;
  sample.highKey = 127;
  sample.end = end;
  return sample;
}

Bytes noise(std::size_t values, unsigned width, std::uint32_t seed) {
  Bytes bytes;
  for (std::size_t i = 0; i < values; ++i) {
    seed = seed * 1664525u + 1013904223u;
    appendLittleEndian(bytes, seed >> 8, width);
  }
  return bytes;
}

// What the image must hold, worked out from the frames each sample has (as a whole decode gives them): the
// header, then per sample its stored frames with the first four silenced and those it lacks as zeros, and
// the pad.
Bytes expectedImage(const Card& card, const std::vector<FrameList>& frames) {
  Bytes image = layoutCardImage(card).header;
  std::size_t index = 0;
  for (const Waveform& waveform : card.waveforms) {
    for (const Sample& sample : waveform.samples) {
      const FrameList& have = frames[index++];
      const auto stored = static_cast<std::size_t>(sample.end);
      for (std::size_t i = 0; i < stored + 4; ++i) {
        const std::int16_t value = i >= 4 && i < std::min(stored, have.size()) ? have[i] : 0;
        appendLittleEndian(image, static_cast<std::uint16_t>(value), 2);
      }
    }
  }
  return image;
}

class CardImageParts : public testing::Test {
 protected:
  PlainLoop loop;
  TempDir dir;
  ScriptedServices services{loop};
};

TEST_F(CardImageParts, EverySourceLandsInItsPlaceAcrossTheParts) {
  const std::string mono =
      dir.write("sources/mono.wav", WavBuilder().fmt({.rate = 48000}).data(noise(700000, 2, 1)).bytes());
  const std::string stereo =
      dir.write("sources/stereo.wav",
                WavBuilder().fmt({.channels = 2, .bits = 24}).data(noise(2 * 300001, 3, 2)).bytes());
  test::Sf2Builder bank;
  const int id = bank.sample(FrameList(5000, 77));
  bank.instrument("keys", {{test::gen::keyRange(0, 127), test::gen::sampleID(id)}});
  const std::string sf2 = dir.write("sources/bank.sf2", bank.build());

  Card card;
  card.ID = 1000;
  card.name = "Big";
  Waveform first{.name = "One", .samples = {}};
  Waveform second{.name = "Two", .samples = {}};
  // Whole, cut short and run past the file's end; from memory; from a bank.
  for (double end : {700000.0, 123457.0}) {
    first.samples.push_back(sampleOf(end));
    first.samples.back().source = SampleSource::audio(mono);
  }
  second.samples.push_back(sampleOf(400003));
  second.samples.back().source = SampleSource::audio(stereo);
  second.samples.push_back(sampleOf(3));
  second.samples.back().data = makeFrames({5, 6, 7});
  second.samples.push_back(sampleOf(6000));
  second.samples.back().source = SampleSource::sf2(0, sf2, 0);
  card.waveforms = {first, second};

  const FrameList monoFrames = *loop.run(loadAudioFile(services, mono)).data;
  const FrameList stereoFrames = *loop.run(loadAudioFile(services, stereo)).data;
  const Bytes expected =
      expectedImage(card, {monoFrames, monoFrames, stereoFrames, {5, 6, 7}, FrameList(5000, 77)});
  ASSERT_GT(expected.size(), 2u << 20);

  loop.run(writeCardImage(services, card, dir.path()));
  EXPECT_EQ(readBack(dir.file("Big.vorpaudio")), expected);
}

TEST_F(CardImageParts, AStoreThatFailsHalfWayLeavesTheOldImageAndNothingBesideIt) {
  const std::string earlier = dir.write("Big.vorpaudio", "earlier image");
  const std::string wav =
      dir.write("sources/long.wav", WavBuilder().fmt({}).data(noise(900000, 2, 3)).bytes());
  Card card;
  card.ID = 1000;
  card.name = "Big";
  Waveform waveform{.name = "W", .samples = {}};
  for (const std::string& source : {wav, wav, dir.file("sources/gone.wav")}) {
    waveform.samples.push_back(sampleOf(900000));
    waveform.samples.back().source = SampleSource::audio(source);
  }
  card.waveforms = {waveform};
  EXPECT_THROW(loop.run(writeCardImage(services, card, dir.path())), HostFailure);
  EXPECT_EQ(readBack(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Big.vorpaudio", "sources"}));
}

}  // namespace
}  // namespace vorp
