// Reading SFZ trees from a temporary folder: includes, comments, the region choice, sample paths, the log
// lines and the failures that end the read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "import/sfz_reader.h"
#include "import/wav_builder.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

using testing::HasSubstr;

// The frames are 16-bit mono values i * 100, cut to 16 bits; only the rate is set on the format.
Bytes monoWav(std::size_t frames, std::uint32_t rate) {
  Bytes samples;
  for (std::size_t i = 0; i < frames; ++i)
    appendLittleEndian(samples, static_cast<std::uint16_t>(i * 100), 2);
  return WavBuilder().fmt({.rate = rate}).data(samples).bytes();
}

class SfzReaderTest : public testing::Test {
 protected:
  // Runs the read to its end on the loop and returns the waveform, or throws its failure.
  Waveform read(const std::string& path) { return loop.run(readSfz(services, path)); }

  std::string failureOf(const std::string& path) {
    // The returned text starts with "Error: " before the failure's own message, as the expected
    // strings show.
    return failureTextOf([&] { read(path); });
  }

  // A sample file of `frames` frames; its rate tells which file a sample came from.
  void wav(std::string_view name, std::size_t frames, std::uint32_t rate = 44100) {
    folder.write(name, monoWav(frames, rate));
  }

  // Each test gives its files distinct rates, so this list tells which file each sample came from
  // and in what order.
  std::vector<double> rates(const Waveform& waveform) {
    std::vector<double> out;
    for (const auto& sample : waveform.samples) out.push_back(sample.rate);
    return out;
  }

  PlainLoop loop;
  ScriptedServices services{loop};
  TempDir folder;
};

// The samples come out ordered by hikey, 72 before 127, not in file order.
TEST_F(SfzReaderTest, MakesOneSamplePerRegionOrderedByTopKey) {
  wav("kit/high.wav", 10, 48000);
  wav("kit/low.wav", 20, 22050);
  auto path = folder.write(
      "kit/Grand Piano.sfz",
      "<region> sample=high.wav pitch_keycenter=84 lokey=73 hikey=127 loop_mode=loop_continuous\n"
      "<region> sample=low.wav pitch_keycenter=c4 hikey=72\n");
  auto waveform = read(path);
  EXPECT_EQ(waveform.name, "Grand Piano");
  EXPECT_EQ(waveform.source, "");
  ASSERT_EQ(waveform.samples.size(), 2u);
  // start is 0 and end is the frame count, while loopStart 0, loopEnd 1000 and loopMode 0 hold for
  // both regions, despite loop_continuous on the high one and fewer than 1000 frames.
  const auto& low = waveform.samples[0];
  EXPECT_EQ(low.key, 60);
  EXPECT_EQ(low.highKey, 72);
  EXPECT_EQ(low.rate, 22050);
  EXPECT_EQ(low.start, 0);
  EXPECT_EQ(low.end, 20);
  EXPECT_EQ(low.frames(), 20u);
  EXPECT_EQ(low.loopStart, 0);
  EXPECT_EQ(low.loopEnd, 1000);
  EXPECT_EQ(low.loopMode, 0);
  EXPECT_EQ(low.volume, 0);
  EXPECT_EQ(low.detune, 0);
  // The name is "Unnamed", not taken from the WAV file.
  EXPECT_EQ(low.name, "Unnamed");
  // The file read is the source, so a project of this sample reads the same frames again.
  EXPECT_EQ(low.source, SampleSource::audio(folder.file("kit") + "/low.wav"));
  const auto& high = waveform.samples[1];
  EXPECT_EQ(high.key, 84);
  EXPECT_EQ(high.highKey, 127);
  EXPECT_EQ(high.loopMode, 0);
  EXPECT_EQ(high.loopEnd, 1000);
  EXPECT_EQ(high.end, 10);
  EXPECT_EQ(high.source, SampleSource::audio(folder.file("kit") + "/high.wav"));
}

// The log order: the top file, the include text as written, the resolved include, then one JSON
// line per sample; key 61 comes from c#4 and highKey 62 from d4.
TEST_F(SfzReaderTest, LogsItsSteps) {
  wav("kit/a.wav", 3, 8000);
  folder.write("kit/sub/more.sfz", "<region> sample=a.wav pitch_keycenter=c#4 hikey=d4\n");
  auto path = folder.write("kit/x.sfz", "#include \"sub/more.sfz\"\n");
  read(path);
  EXPECT_EQ(
      services.logLines(),
      (std::vector<std::string>{
          "reading " + path, "includePath: sub/more.sfz", "reading " + folder.file("kit") + "/sub/more.sfz",
          R"(sample: {"rate":8000,"volume":0,"detune":0,"key":61,"highKey":62,)"
          R"("loopMode":0,"loopStart":0,"loopEnd":1000,"start":0,"end":3,"name":"Unnamed",)"
          R"("source":{"type":"audio","filepath":")" +
              folder.file("kit") + R"(/a.wav"}})"}));
}

// An include is found relative to the file holding it (deep/last.sfz under kit/common), but each
// sample path is relative to the top file's folder, which is why samples/b.wav is under kit/;
// <control> adds nothing.
TEST_F(SfzReaderTest, IncludesAreRelativeToTheirFileAndSamplesToTheTopFile) {
  wav("kit/samples/a.wav", 5, 11025);
  wav("kit/samples/b.wav", 6, 22050);
  folder.write("kit/common/deep/last.sfz", "<region> sample=samples/b.wav pitch_keycenter=72 hikey=127\n");
  folder.write("kit/common/first.sfz",
               "<region> sample=samples/a.wav pitch_keycenter=60 hikey=71\n#include \"deep/last.sfz\"\n");
  auto path = folder.write("kit/top.sfz", "<control>\n#include \"common/first.sfz\"\n");
  EXPECT_EQ(rates(read(path)), (std::vector<double>{11025, 22050}));
}

// The message names the include's joined path as written, "./" included.
TEST_F(SfzReaderTest, AnIncludeCycleFails) {
  folder.write("kit/b.sfz", "#include \"a.sfz\"\n");
  auto a = folder.write("kit/a.sfz", "#include \"b.sfz\"\n");
  EXPECT_EQ(failureOf(a), "Error: Invalid SFZ file (include cycle: " + folder.file("kit") +
                              "/a.sfz is already being read)");
  auto self = folder.write("kit/self.sfz", "#include \"./self.sfz\"\n");
  EXPECT_EQ(failureOf(self), "Error: Invalid SFZ file (include cycle: " + folder.file("kit") +
                                 "/./self.sfz is already being read)");
}

// Forty distinct files make no cycle; files 1 to 32 are read and the 33rd is named in the failure.
TEST_F(SfzReaderTest, IncludesNestedTooDeepFail) {
  // A chain of distinct names, as a link back to a folder higher up would make.
  for (int depth = 1; depth <= 40; ++depth)
    folder.write("kit/" + std::to_string(depth) + ".sfz",
                 "#include \"" + std::to_string(depth + 1) + ".sfz\"\n");
  EXPECT_EQ(
      failureOf(folder.file("kit/1.sfz")),
      "Error: Invalid SFZ file (includes nested more than 32 deep at " + folder.file("kit") + "/33.sfz)");
}

// A file included twice in turn is no cycle; both copies share keycenter 60, so the choice keeps
// one sample.
TEST_F(SfzReaderTest, TheSameFileIncludedTwiceIsNoCycle) {
  wav("kit/a.wav", 4);
  folder.write("kit/region.sfz", "<region> sample=a.wav pitch_keycenter=60 hikey=60\n");
  auto path = folder.write("kit/x.sfz", "#include \"region.sfz\"\n#include \"region.sfz\"\n");
  EXPECT_EQ(read(path).samples.size(), 1u);
}

// A missing include names its resolved path; an include climbing out of kit/ fails with a message
// containing "cannot traverse directory"; a bare #include names the file holding it.
TEST_F(SfzReaderTest, BrokenIncludesFail) {
  auto missing = folder.write("kit/missing.sfz", "#include \"nothere.sfz\"\n");
  EXPECT_THAT(failureOf(missing), HasSubstr(folder.file("kit") + "/nothere.sfz"));
  folder.write("up.sfz", "");
  auto climbing = folder.write("kit/climb.sfz", "#include \"../up.sfz\"\n");
  EXPECT_THAT(failureOf(climbing), HasSubstr("cannot traverse directory"));
  auto bare = folder.write("kit/bare.sfz", "#include\n");
  EXPECT_EQ(failureOf(bare), "Error: Invalid SFZ file (include line without a file name in " + bare + ")");
}

// After the comments are removed, the last line reads "<region>sample=b.wav", one token that
// starts no region, so only a.wav at 8000 remains.
TEST_F(SfzReaderTest, CommentsHideRegions) {
  wav("kit/a.wav", 4, 8000);
  wav("kit/b.wav", 4, 16000);
  auto path = folder.write("kit/x.sfz",
                           "// <region> sample=b.wav pitch_keycenter=50 hikey=50\n"
                           "/* <region> sample=b.wav\n pitch_keycenter=51 hikey=51 */\n"
                           "<region> sample=a.wav pitch_keycenter=60 hikey=60 // sample=b.wav\n"
                           "<region>/* glued */sample=b.wav pitch_keycenter=70 hikey=70\n");
  EXPECT_EQ(rates(read(path)), (std::vector<double>{8000}));
}

// c4 and 60 are the same key, so soft and loud compete and lovel 64 wins; for key 80 the later
// region without lovel outranks lovel=1, as the next test shows.
TEST_F(SfzReaderTest, ChoosesOneRegionPerRootKey) {
  wav("kit/soft.wav", 4, 8000);
  wav("kit/loud.wav", 4, 16000);
  wav("kit/any.wav", 4, 32000);
  auto path =
      folder.write("kit/x.sfz",
                   "<region> sample=soft.wav pitch_keycenter=c4 hikey=c4 lovel=1\n"
                   "<region> sample=loud.wav pitch_keycenter=60 hikey=c4 lovel=64\n"
                   // Without pitch_keycenter, or with a value that is no key: no sample.
                   "<region> sample=any.wav hikey=70\n<region> sample=any.wav pitch_keycenter=x hikey=71\n"
                   // The chosen region of this group lacks hikey, so the group makes nothing.
                   "<region> sample=soft.wav pitch_keycenter=80 hikey=80 lovel=1\n<region> sample=any.wav "
                   "pitch_keycenter=80\n");
  EXPECT_EQ(rates(read(path)), (std::vector<double>{16000}));
}

// No lovel outranks even lovel=127.
TEST_F(SfzReaderTest, ARegionWithoutLovelBeatsNumbers) {
  wav("kit/a.wav", 4, 8000);
  wav("kit/b.wav", 4, 16000);
  auto path = folder.write("kit/x.sfz",
                           "<region> sample=a.wav pitch_keycenter=60 hikey=60\n"
                           "<region> sample=b.wav pitch_keycenter=60 hikey=60 lovel=127\n");
  EXPECT_EQ(rates(read(path)), (std::vector<double>{8000}));
}

// The NaN group comes last in the choice, yet a.wav comes out first because the samples follow
// hikey, 10 before 100; the log writes the NaN key as null.
TEST_F(SfzReaderTest, ANoteNameWithoutOctaveGivesANaNKeySortedLast) {
  wav("kit/a.wav", 4, 8000);
  wav("kit/b.wav", 4, 16000);
  auto path = folder.write("kit/x.sfz",
                           "<region> sample=a.wav pitch_keycenter=c hikey=10\n"
                           "<region> sample=b.wav pitch_keycenter=60 hikey=100\n");
  auto waveform = read(path);
  EXPECT_EQ(rates(waveform), (std::vector<double>{8000, 16000}));
  EXPECT_TRUE(std::isnan(waveform.samples[0].key));
  EXPECT_EQ(services.logLines().back(),
            R"(sample: {"rate":8000,"volume":0,"detune":0,"key":null,"highKey":10,)"
            R"("loopMode":0,"loopStart":0,"loopEnd":1000,"start":0,"end":4,"name":"Unnamed",)"
            R"("source":{"type":"audio","filepath":")" +
                folder.file("kit") + R"(/a.wav"}})");
}

// One row: the file name written under kit/ and the text given to sample=.
struct SamplePathCase {
  const char* file;    // written under kit/
  const char* sample;  // the sample value
};
class SfzSamplePathTest : public SfzReaderTest, public testing::WithParamInterface<SamplePathCase> {};

TEST_P(SfzSamplePathTest, FindsTheFile) {
  wav(std::string("kit/") + GetParam().file, 7, 12345);
  // The blank and newline after the value check that it ends at the line end with trailing blanks
  // removed.
  auto path = folder.write(
      "kit/x.sfz", std::string("<region> pitch_keycenter=60 sample=") + GetParam().sample + " \nhikey=60\n");
  auto waveform = read(path);
  ASSERT_EQ(waveform.samples.size(), 1u);
  EXPECT_EQ(waveform.samples[0].rate, 12345);
  // The source is the resolved path: escapes decoded and dot segments gone.
  EXPECT_EQ(waveform.samples[0].source, SampleSource::audio(folder.file("kit") + "/" + GetParam().file));
}

// Blanks, #, ? and = stay literal; %20 and the UTF-8 escapes are decoded; dot segments work with
// either separator.
INSTANTIATE_TEST_SUITE_P(Cases, SfzSamplePathTest,
                         testing::Values(SamplePathCase{"Piano D1.wav", "Piano D1.wav"},
                                         SamplePathCase{"FluteA#5.wav", "FluteA#5.wav"},
                                         SamplePathCase{"what?.wav", "what?.wav"},
                                         SamplePathCase{"a b.wav", "a%20b.wav"},
                                         SamplePathCase{"wav/a.wav", "samples/../wav/./a.wav"},
                                         SamplePathCase{"wav/a.wav", "samples\\..\\wav\\a.wav"},
                                         SamplePathCase{"x=y.wav", "x=y.wav"},
                                         SamplePathCase{"Fl\xC3\xBCgel.wav", "Fl%C3%BCgel.wav"}));

// The path given to the read starts with //, so the sample paths keep that server form and the
// file is still found.
TEST_F(SfzReaderTest, ANetworkPathKeepsItsServerInSamplePaths) {
  // "//tmp/..." names a server "tmp" in network form; on this system it is the same folder as "/tmp/...".
  wav("kit/a.wav", 4, 8000);
  folder.write("kit/x.sfz", "<region> sample=a.wav pitch_keycenter=60 hikey=60\n");
  EXPECT_EQ(rates(read("/" + folder.file("kit/x.sfz"))), (std::vector<double>{8000}));
}

// Each failure ends the whole read: the broken escape is reported with its joined path, a missing
// sample file with its path, then a region without a sample, a bare hikey and data that is no WAV.
TEST_F(SfzReaderTest, SampleFailuresEndTheRead) {
  auto broken = folder.write("kit/broken.sfz", "<region> sample=100%.wav pitch_keycenter=60 hikey=60\n");
  EXPECT_EQ(failureOf(broken),
            "Error: Invalid SFZ sample path (broken percent escape): " + folder.file("kit") + "/100%.wav");
  auto missing = folder.write("kit/missing.sfz", "<region> sample=gone.wav pitch_keycenter=60 hikey=60\n");
  EXPECT_THAT(failureOf(missing), HasSubstr(folder.file("kit") + "/gone.wav"));
  auto none = folder.write("kit/none.sfz", "<region> pitch_keycenter=60 hikey=60\n");
  EXPECT_EQ(failureOf(none), "Error: Invalid SFZ file (region without a sample in " + none + ")");
  auto keyless = folder.write("kit/keyless.sfz", "<region> hikey sample=a.wav\n");
  EXPECT_EQ(failureOf(keyless), "Error: Invalid SFZ file (hikey without a value)");
  folder.write("kit/text.wav", "not a wav");
  auto notAudio = folder.write("kit/notaudio.sfz", "<region> sample=text.wav pitch_keycenter=60 hikey=60\n");
  EXPECT_THAT(failureOf(notAudio), HasSubstr("Invalid WAV file"));
}

// a.wav is never written, yet the read does not fail: regions without pitch_keycenter are dropped
// before any sample file is opened.
TEST_F(SfzReaderTest, AFileWithoutUsableRegionsGivesAnEmptyWaveform) {
  auto path = folder.write("kit/empty.sfz", "<group> hikey=60\n<region> hikey=60 sample=a.wav\n");
  auto waveform = read(path);
  EXPECT_TRUE(waveform.samples.empty());
  EXPECT_EQ(waveform.errorMessage(), "No samples in waveform");
}

// The byte order mark is dropped and FF becomes U+FFFD, so the sample name matches the file
// written with EF BF BD.
TEST_F(SfzReaderTest, TextIsReadAsUtf8WithReplacementsAndWithoutItsByteOrderMark) {
  wav("kit/a\xEF\xBF\xBD.wav", 4, 8000);
  auto path = folder.write(
      "kit/x.sfz", std::string("\xEF\xBB\xBF<region> sample=a\xFF.wav pitch_keycenter=60 hikey=60\n"));
  EXPECT_EQ(rates(read(path)), (std::vector<double>{8000}));
}

// The services use Windows path style, so backslashes in the include, the sample and the top path
// reach the files.
TEST(SfzReaderWindowsStyle, BackslashPathsReachTheirFiles) {
  PlainLoop loop;
  ScriptedServices services{loop, {.style = PathStyle::windows}};
  TempDir folder;
  folder.write("kit/samples/a.wav", monoWav(4, 8000));
  folder.write("kit/inc/more.sfz", "<region> sample=samples\\a.wav pitch_keycenter=60 hikey=60\n");
  folder.write("kit/piano.sfz", "#include \"inc\\more.sfz\"\n");
  auto waveform = loop.run(readSfz(services, folder.path() + "\\kit\\piano.sfz"));
  EXPECT_EQ(waveform.name, "piano");
  ASSERT_EQ(waveform.samples.size(), 1u);
  EXPECT_EQ(waveform.samples[0].rate, 8000);
  // Without a drive letter the resolved path keeps "/" separators, and the source names that path.
  EXPECT_EQ(waveform.samples[0].source, SampleSource::audio(folder.file("kit/samples/a.wav")));
}

}  // namespace
}  // namespace vorp
