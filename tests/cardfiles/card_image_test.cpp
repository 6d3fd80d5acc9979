// Card images as written into a folder: the exact bytes, where each sample's frames and positions go, how the
// model's numbers and texts become fields, re-reading frames from sources, and names that are refused.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "cardfiles/card_image.h"
#include "import/sf2_builder.h"
#include "import/wav_builder.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Builds a sample whose frames are held in memory rather than read from a source, with fixed rate,
// volume and key range; `end` is the count of frames the image stores for it, whatever the list's
// length.
Sample memorySample(FrameList frames, double end) {
  Sample sample;
  sample.rate = 44100;
  sample.volume = 127;
  sample.key = 60;
  sample.highKey = 127;
  sample.end = end;
  sample.data = makeFrames(std::move(frames));
  return sample;
}

// The default name "A" and the waveform name "W" are what make the fixed offsets below hold; every
// header byte before the records depends on these two lengths.
Card cardOf(std::vector<Sample> samples, std::string name = "A") {
  Card card;
  card.ID = 1000;
  card.name = std::move(name);
  card.waveforms.push_back(Waveform{.name = "W", .samples = std::move(samples)});
  return card;
}

// Offsets in an image of a card named "A" with one waveform named "W".
constexpr std::size_t firstRecord = 19;
// The header is 19 bytes: magic 8, ID 2, name length 2 plus "A", waveform count 2, name length 2
// plus "W", and a one-byte sample count. Each record is 30 bytes: rate 8, volume 1, detune 2, key,
// top key and loop mode 3, then four 4-byte positions.
std::size_t recordAt(std::size_t sample) {
  return firstRecord + 30 * sample;
}
// The frame block follows the last record, so with one sample it starts at 19 + 30 = 49.
std::size_t blockAt(std::size_t samples) {
  return firstRecord + 30 * samples;
}

// Reads a little-endian 32-bit field; `at` makes a short image fail the check instead of reading
// past the end.
std::uint32_t u32At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8 |
                                    bytes.at(offset + 2) << 16 | bytes.at(offset + 3) << 24);
}
// Frames are counted from the start of the block, two bytes each, so frame n of a sample whose
// start position is s is read as frame s + n.
std::int16_t frameAt(const Bytes& bytes, std::size_t block, std::size_t frame) {
  return static_cast<std::int16_t>(bytes.at(block + 2 * frame) | bytes.at(block + 2 * frame + 1) << 8);
}

// The field order matches the record: loop start, loop end, start and end at record offsets 14,
// 18, 22 and 26.
struct Positions {
  std::uint32_t loopStart, loopEnd, start, end;
  bool operator==(const Positions&) const = default;
};
Positions positionsAt(const Bytes& bytes, std::size_t record) {
  return {u32At(bytes, record + 14), u32At(bytes, record + 18), u32At(bytes, record + 22),
          u32At(bytes, record + 26)};
}

class CardImageFiles : public ::testing::Test {
 protected:
  // Writes into the test folder and reads back the file named after the card, so each call
  // overwrites the image from the previous call.
  Bytes store(const Card& card) {
    loop.run(writeCardImage(services, card, dir.path()));
    return readBack(dir.file(card.name + ".vorpaudio"));
  }
  // A missing file is flagged by the expectation and then reads back as empty bytes.
  static Bytes readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Counts only the top level of the folder, with subfolders counted as entries.
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
  }

  // `services` is built from `loop`, and members are constructed in declaration order, so `loop`
  // must stay declared first.
  PlainLoop loop;
  TempDir dir;
  ScriptedServices services{loop};
};

// 49 bytes of header and record, then end + 4 = 14 frames of 2 bytes: 49 + 28 = 77. Frame 4 is
// 500, which is stored as F4 01.
TEST_F(CardImageFiles, WritesTheSmallestCardByteForByte) {
  Bytes image = store(cardOf({memorySample({100, -200, 300, -400, 500, -600, 700, -800, 900, -1000}, 10)}));
  const Bytes expected = {
      'V',  'O',  'R',  'P',  'S',  'R',  'O',  'M',                           // magic
      0xE8, 0x03,                                                              // card ID 1000
      0x01, 0x00, 'A',                                                         // name
      0x01, 0x00,                                                              // one waveform
      0x01, 0x00, 'W',                                                         // its name
      0x01,                                                                    // one sample
      0x00, 0x00, 0x00, 0x00, 0x80, 0x88, 0xE5, 0x40,                          // rate 44100
      0x7F,                                                                    // volume
      0x00, 0x00,                                                              // detune
      0x3C, 0x7F, 0x00,                                                        // key, top key, loop mode
      0x00, 0x00, 0x00, 0x00,                                                  // loop start
      0x00, 0x00, 0x00, 0x00,                                                  // loop end
      0x00, 0x00, 0x00, 0x00,                                                  // start
      0x0A, 0x00, 0x00, 0x00,                                                  // end
      0,    0,    0,    0,    0,    0,    0,    0,                             // frames 0-3 silenced
      0xF4, 0x01, 0xA8, 0xFD, 0xBC, 0x02, 0xE0, 0xFC, 0x84, 0x03, 0x18, 0xFC,  // frames 4-9
      0,    0,    0,    0,    0,    0,    0,    0,                             // pad
  };
  ASSERT_EQ(expected.size(), 77u);
  EXPECT_EQ(image, expected);
}

// Each sample takes end + 4 frames: its stored frames, then four frames of pad. Its positions are
// offsets into the whole block, so they shift by the frames of every sample before it.
TEST_F(CardImageFiles, EachSampleFollowsThePadOfTheOneBefore) {
  Sample looped = memorySample(FrameList(12, 7), 12);
  looped.loopMode = 2;
  looped.start = 3;
  looped.loopStart = 2;
  looped.loopEnd = 8;
  Bytes image = store(cardOf({memorySample(FrameList(10, 1), 10), looped, memorySample(FrameList(5, 3), 5)}));

  // The first sample takes 10 + 4 = 14 frames, so the looped sample starts at 14. Its loop runs
  // from 14 + 2 = 16 to 14 + 8 = 22, and its end is 14 + 12 = 26.
  EXPECT_EQ(positionsAt(image, recordAt(0)), (Positions{0, 0, 0, 10}));
  // The sample's own start does not enter the image; all twelve frames are stored although the loop ends
  // at 8.
  EXPECT_EQ(positionsAt(image, recordAt(1)), (Positions{16, 22, 14, 26}));
  // The third sample starts at 14 + 16 = 30; its loop positions of zero become 30, and its end is
  // 30 + 5 = 35.
  EXPECT_EQ(positionsAt(image, recordAt(2)), (Positions{30, 30, 30, 35}));
  std::size_t block = blockAt(3);
  ASSERT_EQ(image.size(), block + 2 * (14 + 16 + 9));
  // Frames 14 to 17 are the looped sample's silenced first four, and 26 to 29 are its pad. Frames
  // 18 and 25 are its frames 4 and 11.
  for (std::size_t frame : {14, 15, 16, 17, 26, 27, 28, 29})
    EXPECT_EQ(frameAt(image, block, frame), 0) << frame;
  for (std::size_t frame : {18, 25}) EXPECT_EQ(frameAt(image, block, frame), 7) << frame;
  EXPECT_EQ(frameAt(image, block, 34), 3);
}

TEST_F(CardImageFiles, MissingFramesAreStoredAsZero) {
  // The first sample has six frames but an end of 10, so frames 6 to 9 are written as zeros. The
  // second sample therefore starts at 14.
  Bytes image = store(cardOf({memorySample({1, 2, 3, 4, 5, 6}, 10), memorySample({9, 9, 9, 9, 9}, 5)}));
  std::size_t block = blockAt(2);
  ASSERT_EQ(image.size(), block + 2 * (14 + 9));
  for (std::size_t frame = 0; frame < 14; ++frame)
    EXPECT_EQ(frameAt(image, block, frame), frame == 4 ? 5 : frame == 5 ? 6 : 0) << frame;
  EXPECT_EQ(positionsAt(image, recordAt(1)).start, 14u);
  EXPECT_EQ(frameAt(image, block, 14 + 4), 9);
}

TEST_F(CardImageFiles, ShortAndEmptySamplesKeepTheirPlaces) {
  // With no data and an end of 0, the sample still takes four frames of pad. With an end of 3, all
  // three frames of the first sample lie among the silenced four, so every frame before 15 is
  // zero.
  Sample none = memorySample({}, 0);
  none.data = nullptr;
  Bytes image = store(cardOf({memorySample({5, 6, 7}, 3), none, memorySample({1, 2, 3, 4, 5}, 5)}));
  std::size_t block = blockAt(3);
  ASSERT_EQ(image.size(), block + 2 * (7 + 4 + 9));
  EXPECT_EQ(positionsAt(image, recordAt(1)).start, 7u);
  EXPECT_EQ(positionsAt(image, recordAt(2)).start, 11u);
  for (std::size_t frame = 0; frame < 11 + 4; ++frame) EXPECT_EQ(frameAt(image, block, frame), 0) << frame;
  EXPECT_EQ(frameAt(image, block, 11 + 4), 5);
}

// Ends with two zero bytes for the waveform count; with no waveforms there are no records and no
// frame block.
TEST_F(CardImageFiles, ACardWithoutWaveformsIsItsHeader) {
  Card card;
  card.ID = 7;
  card.name = "Empty";
  EXPECT_EQ(store(card),
            (Bytes{'V', 'O', 'R', 'P', 'S', 'R', 'O', 'M', 7, 0, 5, 0, 'E', 'm', 'p', 't', 'y', 0, 0}));
}

TEST_F(CardImageFiles, NumbersAreTruncatedAndWrappedToTheirFields) {
  struct Case {
    std::string what;
    void (*set)(Card&);
    std::size_t offset;
    Bytes bytes;
  };
  const Case cases[] = {
      {"detune -5", [](Card& c) { c.waveforms[0].samples[0].detune = -5; }, recordAt(0) + 9, {0xFB, 0xFF}},
      {"detune -1.9",
       [](Card& c) { c.waveforms[0].samples[0].detune = -1.9; },
       recordAt(0) + 9,
       {0xFF, 0xFF}},
      {"detune 127", [](Card& c) { c.waveforms[0].samples[0].detune = 127; }, recordAt(0) + 9, {0x7F, 0x00}},
      {"card ID 65536", [](Card& c) { c.ID = 65536; }, 8, {0x00, 0x00}},
      {"card ID 1000.9", [](Card& c) { c.ID = 1000.9; }, 8, {0xE8, 0x03}},
      {"card ID -1", [](Card& c) { c.ID = -1; }, 8, {0xFF, 0xFF}},
      {"volume 300", [](Card& c) { c.waveforms[0].samples[0].volume = 300; }, recordAt(0) + 8, {44}},
      {"key, top key, loop mode",
       [](Card& c) {
         auto& s = c.waveforms[0].samples[0];
         s.key = 36.5;
         s.highKey = 256 + 72;
         s.loopMode = 2;
       },
       recordAt(0) + 11,
       {36, 72, 2}},
      {"loop end past 32 bits",
       [](Card& c) { c.waveforms[0].samples[0].loopEnd = 4294967296.0 + 3; },
       recordAt(0) + 18,
       {3, 0, 0, 0}},
      {"loop start below 0",
       [](Card& c) { c.waveforms[0].samples[0].loopStart = -2; },
       recordAt(0) + 14,
       {0xFE, 0xFF, 0xFF, 0xFF}},
  };
  // Each case starts from a fresh card whose only sample starts at frame 0, so its loop positions
  // are written as set, with no offset added.
  for (const Case& c : cases) {
    Card card = cardOf({memorySample({1, 2}, 2)});
    c.set(card);
    Bytes image = store(card);
    EXPECT_EQ(Bytes(image.begin() + static_cast<std::ptrdiff_t>(c.offset),
                    image.begin() + static_cast<std::ptrdiff_t>(c.offset + c.bytes.size())),
              c.bytes)
        << c.what;
  }
}

TEST_F(CardImageFiles, RatesKeepTheirFractions) {
  Sample sample = memorySample({1}, 1);
  sample.rate = 44100.5;
  Bytes image = store(cardOf({sample}));
  std::uint64_t bits = 0;
  // The rate is the record's first 8 bytes, a little-endian double, so 44100.5 comes back exactly.
  for (std::size_t i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(image[recordAt(0) + i]) << (8 * i);
  EXPECT_EQ(std::bit_cast<double>(bits), 44100.5);
}

TEST_F(CardImageFiles, TextsKeepTheLowByteOfEachCodeUnit) {
  // Each text is a 16-bit count of UTF-16 code units, then the low byte of each unit. "é", U+0100
  // and U+20AC give 3, then E9 00 AC. The emoji's pair D83D DE00 gives 2, then 3D 00. The last
  // byte is the sample count of 0.
  Card card = cardOf({});
  card.name = "\xC3\xA9\xC4\x80\xE2\x82\xAC";   // é, U+0100, the euro sign U+20AC
  card.waveforms[0].name = "\xF0\x9F\x98\x80";  // U+1F600: two code units, D83D DE00
  Bytes image = store(card);
  EXPECT_EQ(Bytes(image.begin() + 10, image.end()),
            (Bytes{3, 0, 0xE9, 0x00, 0xAC, 1, 0, 2, 0, 0x3D, 0x00, 0}));
}

TEST_F(CardImageFiles, FramesAreReadAgainFromTheSources) {
  Bytes samples;
  for (std::int16_t frame : {11, 12, 13, 14, 15, -16})
    appendLittleEndian(samples, static_cast<std::uint16_t>(frame), 2);
  std::string wav = dir.write("sources/kick.wav", WavBuilder().fmt({}).data(samples).bytes());
  Sample fromFile = memorySample({}, 6);
  fromFile.data = nullptr;
  fromFile.source = SampleSource::audio(wav);
  // Both samples read the same file, and it is read once for each of them. Each stores frames 4
  // and 5 as 15 and -16; the second sample starts at frame 10.
  Card card = cardOf({fromFile, fromFile});
  Bytes image = store(card);
  std::size_t block = blockAt(2);
  EXPECT_EQ(frameAt(image, block, 4), 15);
  EXPECT_EQ(frameAt(image, block, 5), -16);
  EXPECT_EQ(frameAt(image, block, 10 + 5), -16);
  EXPECT_EQ(services.readCount(wav), 2);
}

TEST_F(CardImageFiles, ASoundFontIsParsedOncePerImage) {
  test::Sf2Builder bank;
  int id = bank.sample({1, 2, 3, 4, 5, -6, -7});
  bank.instrument("keys", {{test::gen::keyRange(0, 127), test::gen::sampleID(id)}});
  std::string sf2 = dir.write("bank.sf2", bank.build());
  Sample zone = memorySample({}, 7);
  zone.data = nullptr;
  zone.source = SampleSource::sf2(0, sf2, 0);
  Card card = cardOf({zone, zone});
  card.waveforms.push_back(Waveform{.name = "W", .samples = {zone}});
  Bytes image = store(card);
  // A second waveform lengthens the header, so the block is found from the end instead: three
  // samples of 7 + 4 = 11 frames each.
  std::size_t block = image.size() - 2 * 3 * 11;
  for (std::size_t first : {0, 11, 22}) {
    EXPECT_EQ(frameAt(image, block, first + 4), 5);
    EXPECT_EQ(frameAt(image, block, first + 6), -7);
  }
  // One read serves all three zones, across both waveforms.
  EXPECT_EQ(services.readCount(sf2), 1);
}

TEST_F(CardImageFiles, AFailedReReadWritesNothing) {
  std::string earlier = dir.write("A.vorpaudio", "earlier image");
  // The sample still holds an empty in-memory frame list, yet its source is read, and that read's
  // failure fails the whole store before the old image is replaced.
  Sample lost = memorySample({}, 6);
  lost.source = SampleSource::audio(dir.file("gone.wav"));
  EXPECT_THROW(loop.run(writeCardImage(services, cardOf({memorySample({1}, 1), lost}), dir.path())),
               HostFailure);
  EXPECT_EQ(readBack(earlier), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
}

TEST_F(CardImageFiles, RefusesNamesThatReachAnotherFolder) {
  dir.makeFolder("sub");
  // A slash or backslash anywhere in the name is refused, including a trailing one, and the
  // existence check refuses the same names.
  for (std::string name : {"sub/A", "..\\A", "/tmp/A", "sub\\"}) {
    Card card = cardOf({memorySample({1}, 1)}, name);
    try {
      loop.run(writeCardImage(services, card, dir.path()));
      ADD_FAILURE() << "written: " << name;
    } catch (const VorpError& error) {
      EXPECT_EQ(error.what(), "Card name must not contain \"/\" or \"\\\": " + name);
    }
    EXPECT_THROW(loop.run(cardImageExists(services, card, dir.path())), VorpError) << name;
  }
  // Only "sub" is in the folder, so nothing was written beside it or into it.
  EXPECT_EQ(filesInFolder(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
}

TEST_F(CardImageFiles, RefusesCountsTheirFieldsCannotHold) {
  // 256 samples do not fit the one-byte sample count. 255 samples fit, but an end of 5e9 frames is
  // past the 32-bit end field.
  Card card = cardOf(std::vector<Sample>(256, memorySample({1}, 1)));
  EXPECT_THROW(loop.run(writeCardImage(services, card, dir.path())), VorpError);
  card.waveforms[0].samples.resize(255);
  card.waveforms[0].samples[0].end = 5e9;
  EXPECT_THROW(loop.run(writeCardImage(services, card, dir.path())), VorpError);
  EXPECT_EQ(filesInFolder(), 0u);
}

// Only "<name>.vorpaudio" counts; the same name with another extension does not, and a folder with
// the image's name does.
TEST_F(CardImageFiles, ExistenceFollowsTheCardsName) {
  Card card = cardOf({memorySample({1}, 1)}, "Strings");
  EXPECT_FALSE(loop.run(cardImageExists(services, card, dir.path())));
  dir.write("Strings.vorp", "x");
  EXPECT_FALSE(loop.run(cardImageExists(services, card, dir.path())));
  dir.write("Strings.vorpaudio", "x");
  EXPECT_TRUE(loop.run(cardImageExists(services, card, dir.path())));
  dir.makeFolder("Folder.vorpaudio");
  card.name = "Folder";
  EXPECT_TRUE(loop.run(cardImageExists(services, card, dir.path())));
}

}  // namespace
}  // namespace vorp
