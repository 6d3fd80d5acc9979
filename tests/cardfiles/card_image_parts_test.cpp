// Card images too large for one part of the write: every sample's frames decoded into their place across the
// parts, and a store that fails half way (a source, or the write itself) leaves the old image and nothing
// beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "cardfiles/card_image.h"
#include "cardfiles/card_image_layout.h"
#include "host_services/file_size_limit.h"
#include "import/audio_file.h"
#include "import/sample_data.h"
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

// A card of one waveform whose samples take `end` frames each, one from each file.
Card cardFromFiles(const std::vector<std::string>& files, double end) {
  Card card;
  card.ID = 1000;
  card.name = "Big";
  Waveform waveform{.name = "W", .samples = {}};
  for (const std::string& file : files) {
    waveform.samples.push_back(sampleOf(end));
    waveform.samples.back().source = SampleSource::audio(file);
  }
  card.waveforms = {waveform};
  return card;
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
  const Card card = cardFromFiles({wav, wav, dir.file("sources/gone.wav")}, 900000);
  EXPECT_THROW(loop.run(writeCardImage(services, card, dir.path())), HostFailure);
  EXPECT_EQ(readBack(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Big.vorpaudio", "sources"}));
}

// Each source is read while the one before it is decoded; the card still fails with its first failing
// sample's error, in card order, even where a later sample's read fails sooner. Here the first sample's bank
// is held back until the second sample's read has failed.
TEST_F(CardImageParts, TheFirstFailingSampleInCardOrderGivesTheError) {
  const std::string bank = dir.write("sources/bank.sf2", "not a bank");
  Card card;
  card.ID = 1000;
  card.name = "Big";
  Waveform waveform{.name = "W", .samples = {sampleOf(1000), sampleOf(1000)}};
  waveform.samples[0].source = SampleSource::sf2(0, bank, 0);
  waveform.samples[1].source = SampleSource::audio(dir.file("sources/gone.wav"));
  card.waveforms = {waveform};
  std::string bankFailure;
  try {
    Sf2Cache cache;
    loop.run(cache.waveforms(services, bank));
  } catch (const VorpError& error) {
    bankFailure = error.what();
  }
  ASSERT_NE(bankFailure, "");

  services.holdReadsOf(bank);
  std::string failure;
  spawn(writeCardImage(services, card, dir.path()), [&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
      failure = thrown.what();
    }
  });
  loop.runUntilIdle();
  ASSERT_EQ(services.heldReadCount(), 1u);
  ASSERT_EQ(services.readCount(dir.file("sources/gone.wav")), 1);  // its read has failed meanwhile
  services.releaseHeldReads();
  loop.runUntilIdle();
  EXPECT_EQ(failure, bankFailure);

  // A later read refused at once, before the first sample is decoded.
  const std::string broken = dir.write("sources/broken.wav", "not a wave file");
  const Card refused = cardFromFiles({broken, dir.path() + "/sources/../gone.wav"}, 1000);
  try {
    loop.run(writeCardImage(services, refused, dir.path()));
    ADD_FAILURE() << "the store succeeded";
  } catch (const VorpError& error) {
    EXPECT_STREQ(error.what(), "Invalid WAV file (missing RIFF magic number)");
  }
}

TEST_F(CardImageParts, AWriteThatFailsHalfWayFailsTheStoreAndLeavesTheOldImage) {
  const std::string earlier = dir.write("Big.vorpaudio", "earlier image");
  const std::string wav =
      dir.write("sources/long.wav", WavBuilder().fmt({}).data(noise(900000, 2, 4)).bytes());
  const Card card = cardFromFiles(std::vector<std::string>(8, wav), 900000);
  std::string failure;
  {
    FileSizeLimit limit(5 << 20);  // a few parts fit, the rest do not
    try {
      loop.run(writeCardImage(services, card, dir.path()));
    } catch (const HostFailure& error) {
      failure = error.what();
    }
  }
  EXPECT_TRUE(failure.starts_with("failed to write bytes to file at path: ")) << failure;
  EXPECT_TRUE(failure.ends_with("with error: File too large (os error 27)")) << failure;
  EXPECT_EQ(readBack(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
  loop.runUntilIdle();
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Big.vorpaudio", "sources"}));
}

// A mono 16-bit WAV file's frames are read straight into their place, found from the file's first bytes; any
// file where that finding is in doubt is decoded whole as before, so the image is the same either way.
TEST_F(CardImageParts, FramesReadStraightIntoPlaceMakeTheSameImageAsAWholeDecode) {
  const Bytes frames = noise(300000, 2, 5);
  const std::vector<std::string> files = {
      dir.write("sources/plain.wav", WavBuilder().fmt({}).data(frames).bytes()),
      // the chunks before the frames reach past the first bytes read
      dir.write("sources/late.wav",
                WavBuilder().fmt({}).chunk("LIST", Bytes(100000, 1)).data(frames).bytes()),
      dir.write("sources/junk.wav", WavBuilder().junk(70000).fmt({}).data(frames).bytes()),
      // an odd byte at the end, and a file whose frames are not stored as they stand
      dir.write("sources/odd.wav", WavBuilder().fmt({}).data(noise(200001, 1, 6)).bytes()),
      dir.write("sources/stereo.wav", WavBuilder().fmt({.channels = 2}).data(frames).bytes()),
      dir.write("sources/small.wav", WavBuilder().fmt({}).data(noise(1000, 2, 7)).bytes())};
  std::vector<FrameList> whole;
  for (const std::string& file : files) whole.push_back(*loop.run(loadAudioFile(services, file)).data);
  for (double end : {300000.0, 1234.0, 400000.0}) {
    const Card card = cardFromFiles(files, end);
    loop.run(writeCardImage(services, card, dir.path()));
    EXPECT_EQ(readBack(dir.file("Big.vorpaudio")), expectedImage(card, whole)) << end;
  }
}

// A file whose frames are claimed past its end fails as a whole decode fails, even where the sample keeps
// fewer frames than are missing.
TEST_F(CardImageParts, FramesClaimedPastTheFilesEndFailAsAWholeDecodeFails) {
  const std::string cut =
      dir.write("sources/cut.wav", WavBuilder().fmt({}).data(noise(300000, 2, 8), 2000000).bytes());
  EXPECT_THROW(loop.run(loadAudioFile(services, cut)), VorpError);
  try {
    loop.run(writeCardImage(services, cardFromFiles({cut}, 1000), dir.path()));
    ADD_FAILURE() << "the store succeeded";
  } catch (const VorpError& error) {
    EXPECT_STREQ(error.what(), "Invalid WAV file (truncated)");
  }
}

// The file cut short after its first bytes were read and before its frames are: the frames are not taken
// from the shorter file as they stand, it is decoded whole as it is now, and fails as cut files fail.
TEST_F(CardImageParts, AFileCutShortBetweenItsTwoReadsFailsAndLeavesTheOldImage) {
  const std::string earlier = dir.write("Big.vorpaudio", "earlier image");
  const Bytes file = WavBuilder().fmt({}).data(noise(300000, 2, 9)).bytes();
  const std::string wav = dir.write("sources/long.wav", file);
  services.holdReadsOf(wav);
  std::string failure;
  spawn(writeCardImage(services, cardFromFiles({wav}, 300000), dir.path()), [&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
      failure = thrown.what();
    }
  });
  loop.runUntilIdle();
  ASSERT_EQ(services.heldReadCount(), 1u);  // the first bytes
  services.releaseHeldReads();
  services.holdReadsOf(wav);
  loop.runUntilIdle();
  ASSERT_EQ(services.heldReadCount(), 1u);  // the frames
  std::filesystem::resize_file(wav, file.size() / 2);
  services.releaseHeldReads();
  loop.runUntilIdle();
  EXPECT_EQ(failure, "Invalid WAV file (truncated)");
  EXPECT_EQ(readBack(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Big.vorpaudio", "sources"}));
}

}  // namespace
}  // namespace vorp
