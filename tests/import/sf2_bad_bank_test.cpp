// The SoundFont reader's chunk walk, records and failures: banks that lack chunks, lie about sizes or name
// records that are not there fail with their message and read nothing past the bytes.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "import/multisample_file.h"
#include "import/sf2_builder.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

using test::chunk;
using test::list;
using test::putName;
using test::putU16;
using test::putU32;
using test::Sf2Builder;
using test::SfBytes;
namespace gen = test::gen;

// readSf2 is handed the bytes directly; the path is only carried along and nothing is read from
// disk.
std::string failureOf(const SfBytes& bytes) {
  return errorMessageOf([&] { readSf2("/b.sf2", bytes); });
}

// One four-value sample and one instrument with one zone over all keys, the smallest bank that
// gives a waveform.
Sf2Builder oneInstrument() {
  Sf2Builder bank;
  int id = bank.sample({1, 2, 3, 4});
  bank.instrument("one", {{gen::keyRange(0, 127), gen::sampleID(id)}});
  return bank;
}

// The instrument layer of `oneInstrument` as bare chunks, for banks laid out by hand.
SfBytes instBody(std::uint16_t bagIndex, std::uint16_t endBag) {
  SfBytes body;
  putName(body, "one");
  putU16(body, bagIndex);
  putName(body, "EOI");
  putU16(body, endBag);
  return body;
}

// A sample header whose start and end are given, with zero loop points and a rate of 44100,
// followed by the fixed trailing bytes.
SfBytes shdrBody(std::uint32_t start, std::uint32_t end) {
  SfBytes body;
  putName(body, "s");
  for (auto v : {start, end, 0u, 0u, 44100u}) putU32(body, v);
  body.insert(body.end(), {60, 0, 0, 0, 1, 0});
  return body;
}

// Each bag is a generator index and a zero modulator index; the last bag closes the zones before
// it.
SfBytes bagBody(std::vector<std::uint16_t> generatorIndexes) {
  SfBytes body;
  for (auto g : generatorIndexes) {
    putU16(body, g);
    putU16(body, 0);
  }
  return body;
}

// Each generator is an op and its amount written as raw 16 bits, so a negative amount goes in as
// two's complement and is read back signed.
SfBytes genBody(std::vector<std::pair<std::uint16_t, std::int16_t>> generators) {
  SfBytes body;
  for (auto [op, amount] : generators) {
    putU16(body, op);
    putU16(body, static_cast<std::uint16_t>(amount));
  }
  return body;
}

SfBytes riff(const std::vector<SfBytes>& children) {
  return list("RIFF", "sfbk", children);
}

SfBytes withTail(SfBytes bytes, const SfBytes& tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

struct FailureCase {
  const char* what;
  SfBytes bytes;
  std::string message;
};
class Sf2FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(Sf2FailureTest, FailsWithItsMessage) {
  EXPECT_EQ(failureOf(GetParam().bytes), GetParam().message) << GetParam().what;
}

SfBytes truncated(SfBytes bytes, std::size_t drop) {
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(drop), bytes.end());
  return bytes;
}

SfBytes patchedU32(SfBytes bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

const SfBytes smpl = chunk("smpl", SfBytes(8, 0));
// Bags 0 and 2: the one zone owns generators 0 and 1, and the closing bag points at the end
// record.
const SfBytes goodBags = chunk("ibag", bagBody({0, 2}));
// Two generators for the zone, the second a sample-ID generator (op 53, as the failure cases show)
// naming header 0, then a closing all-zero record.
const SfBytes goodGens = chunk("igen", genBody({{43, 127 << 8}, {53, 0}, {0, 0}}));
// One header over sample points 0 to 4, followed by a closing header.
const SfBytes goodHeaders = chunk("shdr", withTail(shdrBody(0, 4), shdrBody(0, 0)));

// Each row breaks one thing and must fail with exactly the reader's message for it; the rows run
// from the outer RIFF check down to zones, generators and sample IDs.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sf2FailureTest,
    testing::Values(
        FailureCase{"empty file", {}, "Invalid SF2 file (missing RIFF magic number)"},
        FailureCase{"another RIFF kind", list("RIFF", "WAVE", {}),
                    "Invalid SF2 file (missing sfbk magic number)"},
        FailureCase{"no inst chunk", Sf2Builder().omit("inst").build(),
                    "Invalid SF2 file (missing inst chunk)"},
        FailureCase{"no ibag chunk", oneInstrument().omit("ibag").build(),
                    "Invalid SF2 file (missing instrument bag chunk)"},
        FailureCase{"no igen chunk", oneInstrument().omit("igen").build(),
                    "Invalid SF2 file (missing instrument generator chunk)"},
        FailureCase{"no shdr chunk", oneInstrument().omit("shdr").build(),
                    "Invalid SF2 file (missing sample header chunk)"},
        FailureCase{"no smpl chunk", oneInstrument().omit("smpl").build(),
                    "Invalid SF2 file (missing sample chunk)"},
        FailureCase{"cut inside a chunk header", withTail(oneInstrument().build(), {'L', 'I', 'S'}),
                    "Invalid SF2 file (chunk runs past the end of the file)"},
        FailureCase{"RIFF size past the end of the file", truncated(oneInstrument().build(), 1),
                    "Invalid SF2 file (chunk runs past the end of the file)"},
        FailureCase{"list shorter than its type", riff({chunk("LIST", {'p', 'd'})}),
                    "Invalid SF2 file (LIST chunk too short for its type)"},
        FailureCase{"a part record past the end of the file", riff({chunk("inst", SfBytes(23, 0))}),
                    "Invalid SF2 file (inst records run past the end of the file)"},
        FailureCase{"sample ID past the headers",
                    riff({chunk("inst", instBody(0, 1)), goodBags, chunk("igen", genBody({{53, 2}, {0, 0}})),
                          goodHeaders, smpl}),
                    "Invalid SF2 file (sample ID 2 names no sample header)"},
        FailureCase{"negative sample ID",
                    riff({chunk("inst", instBody(0, 1)), goodBags, chunk("igen", genBody({{53, -1}, {0, 0}})),
                          goodHeaders, smpl}),
                    "Invalid SF2 file (sample ID -1 names no sample header)"},
        FailureCase{"zones past the bags",
                    riff({chunk("inst", instBody(0, 5)), goodBags, goodGens, goodHeaders, smpl}),
                    "Invalid SF2 file (instrument 0 \"one\" names zones past the end of the ibag records)"},
        FailureCase{"generators past the list",
                    riff({chunk("inst", instBody(0, 1)), chunk("ibag", bagBody({0, 9})), goodGens,
                          goodHeaders, smpl}),
                    "Invalid SF2 file (a zone of instrument 0 \"one\" names generators past the end of the "
                    "igen records)"},
        FailureCase{"a zone without a sample ID",
                    riff({chunk("inst", instBody(0, 1)), goodBags,
                          chunk("igen", genBody({{43, 127 << 8}, {0, 0}})), goodHeaders, smpl}),
                    "Waveform has no samples"}));

// A chunk may fit in the file and still fail when it runs past the list that holds it.
TEST(Sf2Walk, AChunkPastTheEndOfItsListFails) {
  auto bytes = riff({list("LIST", "pdta", {chunk("inst", instBody(0, 1))})});
  // Make the inst chunk claim two bytes more than its list holds, though the file has them.
  bytes = withTail(patchedU32(bytes, 12 + 12 + 4, 26), {0, 0});
  // The RIFF size, which excludes its own 8-byte header, is rewritten to cover the tail, so only
  // the list's bound is broken.
  bytes = patchedU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
  EXPECT_EQ(failureOf(bytes), "Invalid SF2 file (chunk runs past the end of its list)");
}

TEST(Sf2Walk, ABankWithoutInstrumentsIsAnEmptyAnswer) {
  EXPECT_TRUE(readSf2("/b.sf2", Sf2Builder().build()).empty());
  // Not even the other chunks are checked when there is no instrument.
  EXPECT_TRUE(readSf2("/b.sf2", riff({chunk("inst", SfBytes(22, 0))})).empty());
  // An all-zero inst chunk and an empty one both yield no instrument, so the empty answer comes
  // before the missing chunks are noticed.
  EXPECT_TRUE(readSf2("/b.sf2", riff({chunk("inst", {})})).empty());
}

TEST(Sf2Walk, FindsChunksInNestedListsAndAfterTheBank) {
  // The instrument layer stands in a list inside a list, and the sample data after the bank's RIFF chunk.
  auto bytes = withTail(
      riff({list("LIST", "outr",
                 {list("LIST", "pdta", {chunk("inst", instBody(0, 1)), goodBags, goodGens, goodHeaders})})}),
      chunk("smpl", genBody({{1, 2}, {3, 4}})));
  auto waveforms = readSf2("/b.sf2", bytes);
  ASSERT_EQ(waveforms.size(), 1u);
  EXPECT_EQ(*waveforms[0].samples.at(0).data, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

// The later inst chunk would give two instruments and the later smpl chunk only one value, so one
// waveform named "one" with 4 frames shows both first chunks won.
TEST(Sf2Walk, UsesTheFirstChunkOfEachKind) {
  SfBytes otherInst;
  putName(otherInst, "other");
  putU16(otherInst, 0);
  putName(otherInst, "other2");
  putU16(otherInst, 1);
  putName(otherInst, "EOI");
  putU16(otherInst, 1);
  auto bytes = riff({chunk("inst", instBody(0, 1)), goodBags, goodGens, goodHeaders, smpl,
                     chunk("inst", otherInst), chunk("smpl", SfBytes(2, 0))});
  auto waveforms = readSf2("/b.sf2", bytes);
  ASSERT_EQ(waveforms.size(), 1u);
  EXPECT_EQ(waveforms[0].name, "one");
  EXPECT_EQ(waveforms[0].samples.at(0).frames(), 4u);
}

TEST(Sf2Records, APartRecordIsReadOverTheChunksEnd) {
  // The igen chunk holds 2 whole generators and 2 bytes of a third: the third is read on into the next chunk,
  // whose id bytes "sh" make its amount; the closing bag names 3 generators.
  auto gens = genBody({{43, 127 << 8}, {53, 0}});
  gens.insert(gens.end(), {0, 0});
  // The closing bag at 3 counts the third generator, whose op is the two zero bytes and whose
  // amount comes from the next chunk's id.
  auto bytes = riff({chunk("inst", instBody(0, 1)), chunk("ibag", bagBody({0, 3})), chunk("igen", gens),
                     goodHeaders, smpl});
  auto waveforms = readSf2("/b.sf2", bytes);
  // The borrowed bytes end up as the sample's start, so the part record was read rather than
  // dropped.
  EXPECT_EQ(waveforms.at(0).samples.at(0).start, 's' | 'h' << 8);
}

TEST(Sf2Records, TheSampleDataRoundsDownToWholeValues) {
  SfBytes data = {1, 0, 2, 0, 3};
  // Five data bytes hold two whole 16-bit values; the header's end of 9 runs past them, and the
  // sample is limited to the two values there are.
  auto bytes = riff({chunk("inst", instBody(0, 1)), goodBags, goodGens,
                     chunk("shdr", withTail(shdrBody(0, 9), shdrBody(0, 0))), chunk("smpl", data)});
  EXPECT_EQ(*readSf2("/b.sf2", bytes).at(0).samples.at(0).data, (std::vector<std::int16_t>{1, 2}));
}

TEST(Sf2Records, AnInstrumentWithoutZonesHasNoSamples) {
  // Bags from 1 up to 1 make no zones, so the instrument has no sample and fails like any waveform
  // without one.
  auto bytes = riff({chunk("inst", instBody(1, 1)), goodBags, goodGens, goodHeaders, smpl});
  EXPECT_EQ(failureOf(bytes), "Waveform has no samples");
}

// Every cut and every byte set to 0xFF either reads or fails with the reader's own error: under the
// sanitizers this shows that no size, index or position in the bank leads a read past the bytes.
TEST(Sf2Damage, CutsAndDamagedBytesFailCleanly) {
  // Two samples, one looped, and two instruments whose zones split the keys, so the damage loops
  // reach loop points, key ranges and several sample IDs.
  Sf2Builder bank;
  int a = bank.sample({1, 2, 3, 4, 5, 6}, {.loopStart = 1, .loopEnd = 5});
  int b = bank.sample({7, 8, 9});
  bank.instrument("one", {{{52, 10}},
                          {gen::keyRange(0, 60), {54, 1}, gen::sampleID(a)},
                          {gen::keyRange(61, 127), gen::sampleID(b)}});
  bank.instrument("two", {{gen::keyRange(0, 127), {58, 70}, gen::sampleID(b)}});
  const auto bytes = bank.build();
  // Only VorpError is caught: any other exception, or a read past the bytes under the sanitizers,
  // ends the test as a failure.
  auto readsOrFailsCleanly = [](const SfBytes& damaged) {
    try {
      readSf2("/b.sf2", damaged);
    } catch (const VorpError&) {
    }
  };
  // Every prefix of the bank, from empty up to one byte short of whole.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    readsOrFailsCleanly(SfBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    auto damaged = bytes;
    // Each byte in turn is set to 0xFF, one at a time, with the rest of the bank left as built.
    damaged[at] = 0xFF;
    readsOrFailsCleanly(damaged);
  }
}

}  // namespace
}  // namespace vorp
