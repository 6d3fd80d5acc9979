// loadAudioFile: the file is read whole through the host first, then the lower-cased extension picks the
// decoder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "host/services/local_services.h"
#include "import/audio_file.h"
#include "import/wav_builder.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Each test gets a fresh loop, a scripted host driven by that loop and its own temporary folder,
// so read counts never carry over between tests.
class LoadAudioFile : public testing::Test {
 protected:
  // Runs the whole loadAudioFile task on the loop; a failure inside it comes out of this call as
  // an exception, which failureOf turns into text.
  DecodedAudio load(const std::string& path) { return loop.run(loadAudioFile(services, path)); }

  std::string failureOf(const std::string& path) {
    return failureTextOf([&] { load(path); });
  }

  PlainLoop loop;
  ScriptedServices services{loop};
  TempDir folder;
  // Two stereo 16-bit frames, (3, 3) and (-4, 0): mixing halves each channel and cuts toward zero
  // after each, so 3/2 gives 1, then 1 + 1.5 gives 2, and -4/2 + 0 gives -2, the {2, -2} expected
  // below.
  const Bytes wav = WavBuilder().fmt({.channels = 2, .rate = 8000}).data(pcm16({3, 3, -4, 0})).bytes();
};

TEST_F(LoadAudioFile, DecodesWavFilesWhateverTheExtensionsCase) {
  // Three spellings of one extension giving the same frames shows the extension is lower-cased
  // before the decoder is picked.
  for (const char* name : {"a.wav", "b.WAV", "c.Wav"}) {
    const DecodedAudio audio = load(folder.write(name, wav));
    EXPECT_EQ(*audio.data, (std::vector<std::int16_t>{2, -2})) << name;
    EXPECT_EQ(audio.rate, 8000) << name;
  }
}

TEST_F(LoadAudioFile, GivesFlacPathsToTheFlacDecoder) {
  // WAV bytes under a FLAC name: the FLAC decoder's own failure shows which decoder ran.
  EXPECT_EQ(failureOf(folder.write("sound.FLAC", wav)), "Error: Failed to read FLAC metadata");
}

TEST_F(LoadAudioFile, RefusesOtherExtensionsAfterReadingTheFile) {
  // The extension is unknown, yet the read count of one shows the file was still read before the
  // extension was looked at.
  const std::string path = folder.write("sound.wave", wav);
  EXPECT_EQ(failureOf(path), "Error: Unsupported audio format: " + path);
  EXPECT_EQ(services.readCount(path), 1);
}

TEST_F(LoadAudioFile, UnreadableFileReportsTheReadsFailure) {
  // missing.txt is never written, and its extension would also be refused, so the missing
  // "Unsupported audio format" text shows the failed read stops the load before any extension
  // check.
  const std::string path = folder.file("missing.txt");
  const std::string failure = failureOf(path);
  EXPECT_THAT(failure, testing::HasSubstr(path));
  EXPECT_THAT(failure, testing::Not(testing::HasSubstr("Unsupported audio format")));
  // The read failure keeps the host's wording, without the "Error: " prefix that the decoder and
  // format failures carry.
  EXPECT_THAT(failure, testing::Not(testing::StartsWith("Error: ")));  // the host's plain text
}

TEST_F(LoadAudioFile, DecoderFailurePassesThrough) {
  // Four bytes with only the RIFF id reach the WAV decoder, whose own message comes out unchanged.
  EXPECT_EQ(failureOf(folder.write("broken.wav", Bytes{'R', 'I', 'F', 'F'})),
            "Error: Invalid WAV file (missing WAVE magic number)");
}

// Cuts each file short right after the host has mapped it, while the decoder is yet to run.
class ShrinkingServices : public LocalServices {
 public:
  using LocalServices::LocalServices;
  // Awaits the real mapping first and only then cuts the file on disk to 44 bytes, so the caller
  // holds a mapping made at full length over a file that has since shrunk.
  Task<FileBytes> mapFileBytes(std::string path) override {
    Task<FileBytes> mapping = LocalServices::mapFileBytes(path);
    FileBytes file = co_await std::move(mapping);
    // A failed truncate throws, so the test cannot pass without the file actually having been cut.
    if (::truncate(path.c_str(), 44) != 0) throw VorpError("cannot truncate " + path);
    co_return file;
  }
};

TEST(LoadAudioFileShrinking, AFileCutShortWhileItIsDecodedFailsWithTheHostsText) {
  PlainLoop loop;
  TempDir folder;
  ShrinkingServices services(loop, {.smallestMappedFile = 0});
  Bytes frames;
  // 200000 two-byte values make a data chunk far longer than the 44 bytes the file is cut to, so
  // the decoder must run into the missing part.
  for (int i = 0; i < 200000; ++i) appendLittleEndian(frames, static_cast<std::uint64_t>(i), 2);
  const std::string path = folder.write("long.wav", WavBuilder().fmt({}).data(frames).bytes());
  // The expected text is the host's read failure, not a WAV decoder message, so the shrink is
  // caught by the host rather than by the decoder.
  EXPECT_EQ(
      failureTextOf([&] { loop.run(loadAudioFile(services, path)); }),
      "failed to read file as text at path: " + path + " with error: the file changed while it was read");
}

}  // namespace
}  // namespace vorp
