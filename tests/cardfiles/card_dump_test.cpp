// Card dumps: the byte-pair view, the title table and name fallback, the header entry, whole dumps into
// cards, and dumps that end early or point backwards.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "card_dump_builder.h"
#include "cardfiles/byte_pairs.h"
#include "cardfiles/card_dump.h"
#include "cardfiles/card_title.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// This is the message expected from every cut-short or out-of-range dump below.
const std::string truncated = "Invalid card dump (truncated)";

TEST(SwapBytePairs, ExchangesEveryPairAndKeepsAnOddLastByte) {
  EXPECT_EQ(swapBytePairs(Bytes{1, 2, 3, 4, 5}), (Bytes{2, 1, 4, 3, 5}));
  // An empty input must give an empty result.
  EXPECT_EQ(swapBytePairs(Bytes{}), Bytes{});
}

TEST(LookupCardTitle, FindsKnownCardsByTheTrimmedName) {
  struct Case {
    std::string name;
    std::string title;
  };
  // Surrounding whitespace of several kinds is trimmed before the lookup, and one title may serve
  // several names. Unknown or lowercase names come back untouched. A name padded with zero bytes
  // is not trimmed, so it is not found.
  const Case cases[] = {
      {"W7701     ", "W7701-Sax 1"},
      {"  W8503   ", "W8503-Ethnic Sounds"},
      {"\tW7752\r\n  ", "W7752-House & Latin"},
      {"W7705\xC2\xA0\xC2\xA0", "W7705-String Section"},
      {"RY30_1    ", "RSC3001-Percussion"},
      {"RSC3053   ", "RSC3002-FX Drums"},
      {"RSC3004   ", "RSC3004-Dance & Soul"},
      {"RSC3071   ", "RSC3071"},
      {"RSC3074   ", "RSC3074"},
      {"MYCARD    ", "MYCARD    "},
      {"w7701     ", "w7701     "},
      {std::string("W7701\0\0\0\0\0", 10), std::string("W7701\0\0\0\0\0", 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(lookupCardTitle(c.name), c.title) << c.name;
}

TEST(CardDumpTitle, FallsBackToTheFileNameForABlankName) {
  // Both separators are recognised, and everything from the first dot of the file name on is
  // dropped, so "demo.old.bin" gives "demo".
  EXPECT_EQ(cardDumpTitle("          ", "C:\\cards\\demo.old.bin"), "demo");
  EXPECT_EQ(cardDumpTitle("          ", "/cards/demo.bin"), "demo");
  EXPECT_EQ(cardDumpTitle("\xC2\xA0\t        ", "demo"), "demo");
  std::string zeros(10, '\0');
  // Zero bytes do not count as blank, so the name is kept and the path is not used.
  EXPECT_EQ(cardDumpTitle(zeros, "/cards/demo.bin"), zeros);
}

class CardDumpFiles : public ::testing::Test {
 protected:
  // Writes the dump into the temporary directory and returns the path the readers are given.
  std::string write(const Bytes& bytes, std::string name = "card.bin") { return dir.write(name, bytes); }

  PlainLoop loop;
  TempDir dir;
  ScriptedServices services{loop};
};

TEST_F(CardDumpFiles, HeaderGivesTheEntry) {
  DumpWaveform waveform{.samples = {{.frames = {1, 2}}}};
  std::string path =
      write(CardDumpBuilder().cardID(771).name("W7701     ").waveform(waveform).waveform(waveform).bytes(),
            "sax.bin");
  LibraryEntry entry = loop.run(readCardDumpHeader(services, path));
  // The entry holds the file name without directories, the card ID, the looked-up title and the
  // header's waveform count.
  EXPECT_EQ(entry, (LibraryEntry{"sax.bin", 771, "W7701-Sax 1", 2}));
}

TEST_F(CardDumpFiles, HeaderReadsOnlyTheHeader) {
  // The waveform count says 9, but the header alone is read: no table, no blocks.
  Bytes dump = CardDumpBuilder().name("          ").declaredWaveformCount(9).bytes();
  LibraryEntry entry = loop.run(readCardDumpHeader(services, write(dump, "demo.old.bin")));
  // 9 comes only from the header byte. The dump has no table or blocks behind it, so reading them
  // would fail with the truncation error.
  EXPECT_EQ(entry, (LibraryEntry{"demo.old.bin", 1000, "demo", 9}));
}

TEST_F(CardDumpFiles, AMissingFileFailsWithTheHostText) {
  EXPECT_THROW(loop.run(readCardDump(services, dir.file("none.bin"))), HostFailure);
  EXPECT_THROW(loop.run(readCardDumpHeader(services, dir.file("none.bin"))), HostFailure);
}

TEST(ParseCardDumpHeader, FailsForAFileShorterThanTheHeader) {
  Bytes dump = CardDumpBuilder().bytes();
  // The card ID is at offset 8, the count byte at 13 and the ten-byte name at 14, so a header
  // needs 24 bytes, as the check below shows.
  for (std::size_t size : {0, 9, 13, 23}) {
    Bytes cut(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(errorMessageOf([&] { parseCardDumpHeader(cut, "x.bin"); }), truncated) << size;
  }
  Bytes header(dump.begin(), dump.begin() + 24);
  EXPECT_EQ(parseCardDumpHeader(header, "x.bin").cardName, "MYCARD    ");
}

TEST(ParseCardDump, MakesTheCardWithItsWaveformsAndSamples) {
  DumpWaveform first{.name = "Piano \xE9 ", .detune = 200};
  mapKeys(first.keyMap, 60, 1);
  first.samples = {
      {.volume = 120,
       .loopMode = 2,
       .keyByte = 0xBC,
       .frames = {10, -20, 30, -32768, 32767},
       .loopStart = 1,
       .loopEnd = 4},
      {.volume = 7, .keyByte = 0x48, .frames = {-1, -2}},
  };
  DumpWaveform second{.name = "Bass    "};
  second.samples = {{.frames = {5}}};
  Bytes dump = CardDumpBuilder().cardID(4321).name("MYCARD    ").waveform(first).waveform(second).bytes();

  // The path is not kept as the card's file path, and the fresh card is not marked modified.
  Card card = parseCardDump(dump, "/cards/mine.bin");
  EXPECT_EQ(card.ID, 4321);
  EXPECT_EQ(card.name, "MYCARD    ");
  EXPECT_FALSE(card.filepath);
  EXPECT_FALSE(card.isModified);
  ASSERT_EQ(card.waveforms.size(), 2u);

  const Waveform& piano = card.waveforms[0];
  // The name's single byte 0xE9 comes back as two UTF-8 bytes.
  EXPECT_EQ(piano.name, "Piano \xC3\xA9 ");
  EXPECT_EQ(piano.source, "");
  ASSERT_EQ(piano.samples.size(), 2u);
  const Sample& low = piano.samples[0];
  EXPECT_EQ(low.volume, 120);
  EXPECT_EQ(low.loopMode, 2);
  // The expected keys are the low seven bits of keyByte: 0xBC gives 60, and 0x48 gives 72.
  EXPECT_EQ(low.key, 60);
  // The key map sends keys 60 and up to sample 1, so sample 0 tops out at 59.
  EXPECT_EQ(low.highKey, 59);
  EXPECT_EQ(low.detune, 200);
  // 48000 is expected for every sample; the builder writes no rate field.
  EXPECT_EQ(low.rate, 48000);
  EXPECT_EQ(low.start, 0);
  // Positions count frames from the sample's own start, so the five frames give an end of 5.
  EXPECT_EQ(low.end, 5);
  EXPECT_EQ(low.loopStart, 1);
  EXPECT_EQ(low.loopEnd, 4);
  // Record name and source are not taken from the dump; "Unnamed" and an empty source are
  // expected.
  EXPECT_EQ(low.name, "Unnamed");
  EXPECT_FALSE(low.source);
  ASSERT_TRUE(low.data);
  EXPECT_EQ(*low.data, (FrameList{10, -20, 30, -32768, 32767}));

  const Sample& high = piano.samples[1];
  EXPECT_EQ(high.volume, 7);
  EXPECT_EQ(high.key, 72);
  EXPECT_EQ(high.highKey, 127);
  EXPECT_EQ(high.detune, 200);
  EXPECT_EQ(*high.data, (FrameList{-1, -2}));

  EXPECT_EQ(card.waveforms[1].name, "Bass    ");
  EXPECT_EQ(*card.waveforms[1].samples[0].data, (FrameList{5}));
}

TEST(ParseCardDump, TopKeysComeFromTheKeyMap) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::size_t, std::uint8_t>> zones;  // first key, sample
    std::size_t samples;
    std::vector<double> highKeys;
  };
  // A sample's top key is one below the first key mapped to any later sample, or 127 if none is.
  // In the "key 0 to a later sample" case, key 0 already goes to sample 1, so sample 0 gets -1.
  const Case cases[] = {
      {"two zones", {{0, 0}, {60, 1}}, 2, {59, 127}},
      {"all keys to sample 0", {{0, 0}}, 2, {127, 127}},
      {"key 0 to a later sample", {{0, 1}}, 2, {-1, 127}},
      {"a skipped sample", {{0, 0}, {40, 2}}, 3, {39, 39, 127}},
      {"three zones", {{0, 0}, {30, 1}, {100, 2}}, 3, {29, 99, 127}},
  };
  for (const Case& c : cases) {
    DumpWaveform waveform;
    for (auto [firstKey, sample] : c.zones) mapKeys(waveform.keyMap, firstKey, sample);
    waveform.samples.assign(c.samples, DumpSample{.frames = {1}});
    Card card = parseCardDump(CardDumpBuilder().waveform(waveform).bytes(), "x.bin");
    std::vector<double> highKeys;
    for (const Sample& sample : card.waveforms[0].samples) highKeys.push_back(sample.highKey);
    EXPECT_EQ(highKeys, c.highKeys) << c.what;
  }
}

TEST(ParseCardDump, PositionsComeFromTheWordAddresses) {
  std::vector<std::int16_t> frames(2560);
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<std::int16_t>(i * 7 - 5000);
  DumpWaveform waveform;
  waveform.samples = {{.frames = frames, .addresses = DumpAddresses{0x1000, 0x1200, 0x1800, 0x1A00}}};
  Bytes dump = CardDumpBuilder().waveform(waveform).bytes();
  // The file ends at the end address: 0x1A00 words is 0x3400 bytes.
  ASSERT_EQ(dump.size(), 0x1A00u * 2);
  // Byte 0x2000 is word 0x1000, the start. Once pairs are swapped, its low byte comes first.
  EXPECT_EQ(dump[0x2000], static_cast<std::uint8_t>(frames[0]));  // frames as stored: low byte first

  Card card = parseCardDump(dump, "x.bin");
  const Sample& sample = card.waveforms[0].samples[0];
  EXPECT_EQ(sample.start, 0);
  // Each word address minus the start gives a frame position: 0x200 is 512, 0x800 is 2048, and
  // 0xA00 is 2560.
  EXPECT_EQ(sample.loopStart, 512);
  EXPECT_EQ(sample.loopEnd, 2048);
  EXPECT_EQ(sample.end, 2560);
  EXPECT_EQ(*sample.data, frames);
}

TEST(ParseCardDump, TakesLoopAddressesAndEmptySamplesAsTheyCome) {
  DumpWaveform waveform;
  waveform.samples = {
      {.loopMode = 5, .frames = {1, 2, 3, 4}, .addresses = DumpAddresses{0x900, 0x8FE, 0x910, 0x902}},
      {.frames = {}, .addresses = DumpAddresses{0x800, 0x800, 0x800, 0x800}},
  };
  Card card = parseCardDump(CardDumpBuilder().waveform(waveform).bytes(), "x.bin");
  const Sample& looped = card.waveforms[0].samples[0];
  EXPECT_EQ(looped.loopMode, 5);
  // The loop start at 0x8FE lies two words before the start, and the loop end lies 16 past it.
  // Both are kept, not clamped.
  EXPECT_EQ(looped.loopStart, -2);
  EXPECT_EQ(looped.loopEnd, 16);
  // The end at 0x902 takes only two of the four frames written.
  EXPECT_EQ(looped.end, 2);
  const Sample& empty = card.waveforms[0].samples[1];
  EXPECT_EQ(empty.end, 0);
  // An end equal to the start is a valid sample with no frames.
  EXPECT_EQ(empty.frames(), 0u);
}

TEST(ParseCardDump, ACardWithoutWaveforms) {
  Card card = parseCardDump(CardDumpBuilder().name("          ").bytes(), "C:\\cards\\demo.old.bin");
  EXPECT_EQ(card.name, "demo");
  EXPECT_TRUE(card.waveforms.empty());
}

TEST(ParseCardDump, FailsWhereTheFileEndsEarly) {
  DumpWaveform waveform;
  waveform.samples = {{.frames = {1, 2, 3, 4, 5, 6}}, {.frames = std::vector<std::int16_t>(100, 9)}};
  Bytes dump = CardDumpBuilder().waveform(waveform).bytes();
  // 32 header bytes plus one 4-byte table entry put the block at byte 36.
  std::size_t block = 36;  // the first block follows the one-entry table
  struct Case {
    std::string what;
    std::size_t size;
  };
  const Case cases[] = {
      {"in the header", 20},
      {"in the waveform table", 34},
      {"in the waveform block", block + 190},
      {"in the key map", block + 60},
      {"in the first sample record", block + 1482 + 50},
      {"in the second sample record", block + 1482 + 110 + 109},
      {"in the first sample's frames", block + 1482 + 220 + 6},
      {"one byte short of the last frame", dump.size() - 1},
      {"one frame short", dump.size() - 2},
  };
  for (const Case& c : cases) {
    Bytes cut(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(c.size));
    EXPECT_EQ(errorMessageOf([&] { parseCardDump(cut, "x.bin"); }), truncated) << c.what;
  }
  // The uncut dump reads the second sample's 100 frames, so the cuts above are the only reason for
  // failure.
  EXPECT_EQ(parseCardDump(dump, "x.bin").waveforms[0].samples[1].frames(), 100u);
}

TEST(ParseCardDump, FailsForAddressesPastTheEnd) {
  DumpWaveform waveform;
  // An end of 0xFFFFFF words lies far past any file this small.
  waveform.samples = {{.frames = {}, .addresses = DumpAddresses{0x7FFFFF, 0x7FFFFF, 0x7FFFFF, 0xFFFFFF}}};
  EXPECT_EQ(errorMessageOf([&] { parseCardDump(CardDumpBuilder().waveform(waveform).bytes(), "x.bin"); }),
            truncated);

  Bytes dump = CardDumpBuilder().waveform({.samples = {{.frames = {1}}}}).bytes();
  // The table entry's address (bytes 33 to 35 of the view) points far past the end.
  Bytes view = swapBytePairs(dump);
  // Byte 33 is the high byte of the entry's 24-bit address, so the block address becomes 0x7F0000
  // words or more.
  view[33] = 0x7F;
  // The view is swapped back so the patched byte lands where the reader expects stored bytes.
  EXPECT_EQ(errorMessageOf([&] { parseCardDump(swapBytePairs(view), "x.bin"); }), truncated);
}

TEST(ParseCardDump, FailsForAnEndAddressBelowTheStart) {
  DumpWaveform waveform;
  // The end sits one word below the start, which gives its own message rather than the truncation
  // one.
  waveform.samples = {{.frames = {1, 2, 3}, .addresses = DumpAddresses{0x900, 0x900, 0x900, 0x8FF}}};
  EXPECT_EQ(errorMessageOf([&] { parseCardDump(CardDumpBuilder().waveform(waveform).bytes(), "x.bin"); }),
            "Invalid card dump (a sample ends before its start)");
}

TEST(ParseCardDump, SamplesOfOneRangeShareTheirFrames) {
  DumpWaveform waveform;
  waveform.samples = {{.frames = {1, 2, 3}, .addresses = DumpAddresses{0x800, 0x800, 0x800, 0x803}},
                      {.frames = {}, .addresses = DumpAddresses{0x800, 0x800, 0x800, 0x803}},
                      {.frames = {}, .addresses = DumpAddresses{0x801, 0x801, 0x801, 0x803}}};
  // Two waveform entries name the one block.
  Card card = parseCardDump(CardDumpBuilder().waveform(waveform).table({0, 0}).bytes(), "x.bin");
  ASSERT_EQ(card.waveforms.size(), 2u);
  const auto& samples = card.waveforms[0].samples;
  EXPECT_EQ(samples[0].data, samples[1].data);
  // The second table entry names the same block, so its samples share the same frames too.
  EXPECT_EQ(samples[0].data, card.waveforms[1].samples[0].data);
  EXPECT_EQ(*samples[0].data, (FrameList{1, 2, 3}));
  // Sample 2 starts one word in, so it sees the last two frames of the range.
  EXPECT_EQ(*samples[2].data, (FrameList{2, 3}));
}

const std::string tooLarge =
    "Invalid card dump (its samples together hold more than 16 times the file's size)";

TEST(ParseCardDump, AllSamplesTogetherHoldAtMostSixteenTimesTheFile) {
  // A frame at word 0x4000, named by no record, makes the file 0x4001 words long; every other record names
  // the whole file.
  constexpr std::uint32_t words = 0x4001;
  auto dumpOf = [&](std::size_t wholeFileRecords) {
    DumpWaveform waveform;
    // Its one frame at word 0x4000 sets the file length at 0x4001 words (32,770 bytes).
    waveform.samples.push_back({.frames = {9}, .addresses = DumpAddresses{0x4000, 0x4000, 0x4000, 0x4000}});
    for (std::size_t i = 0; i < wholeFileRecords; ++i)
      waveform.samples.push_back({.frames = {}, .addresses = DumpAddresses{0, 0, 0, words}});
    return CardDumpBuilder().waveform(waveform).bytes();
  };
  // 16 whole-file records are accepted and 17 are refused, which places the bound between them.
  Card card = parseCardDump(dumpOf(16), "x.bin");
  ASSERT_EQ(card.waveforms[0].samples.size(), 17u);
  EXPECT_EQ(card.waveforms[0].samples[16].frames(), words);
  EXPECT_EQ(errorMessageOf([&] { parseCardDump(dumpOf(17), "x.bin"); }), tooLarge);
}

TEST(ParseCardDump, WaveformsAndRecordsAllNamingOneRangeFailSoon) {
  // This asks for 65,025 samples of 65,536 bytes each, about 4.26 GB, against a 98,304-byte file,
  // so the size refusal is expected.
  EXPECT_EQ(errorMessageOf([&] { parseCardDump(dumpNamingOneRangeEverywhere(), "x.bin"); }), tooLarge);
}

TEST_F(CardDumpFiles, ReadsAWholeDumpFromItsFile) {
  DumpWaveform waveform;
  waveform.samples = {{.frames = {3, 4}}};
  std::string path = write(CardDumpBuilder().name("RSC3053   ").waveform(waveform).bytes());
  Card card = loop.run(readCardDump(services, path));
  // The stored name "RSC3053   " is replaced by its looked-up title when the whole dump is read.
  EXPECT_EQ(card.name, "RSC3002-FX Drums");
  EXPECT_EQ(*card.waveforms[0].samples[0].data, (FrameList{3, 4}));
}

}  // namespace
}  // namespace vorp
