// Choosing the multisample reader: the file is read first, then its lower-cased extension picks SFZ or
// SoundFont.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "import/multisample_file.h"
#include "import/sf2_builder.h"
#include "import/wav_builder.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Each test gets its own loop, scripted host and temporary folder, so read counts start from zero.
class LoadMultisampleFile : public testing::Test {
 protected:
  std::vector<Waveform> load(const std::string& path) {
    return loop.run(loadMultisampleFile(services, path));
  }

  std::string failureOf(const std::string& path) {
    return failureTextOf([&] { load(path); });
  }

  // Builds a bank in memory with two instruments that share one three-value sample, each with one
  // zone covering keys 0 to 127.
  Bytes bank() const {
    test::Sf2Builder builder;
    int id = builder.sample({1, 2, 3});
    builder.instrument("Organ", {{test::gen::keyRange(0, 127), test::gen::sampleID(id)}});
    builder.instrument("Bells", {{test::gen::keyRange(0, 127), test::gen::sampleID(id)}});
    return builder.build();
  }

  PlainLoop loop;
  ScriptedServices services{loop};
  TempDir folder;
};

TEST_F(LoadMultisampleFile, ReadsSfzFilesAsOneWaveform) {
  // The wav is written beside the SFZ files in kit/, and the region names it as a.wav, so loading
  // succeeds only if the name is found in the SFZ's own folder.
  folder.write("kit/a.wav", WavBuilder().fmt({}).data(pcm16({1, 2})).bytes());
  for (const char* name : {"kit/one.sfz", "kit/two.SFZ"}) {
    // A single region gives one waveform holding one sample.
    auto path = folder.write(name, "<region> sample=a.wav pitch_keycenter=60 hikey=127\n");
    auto waveforms = load(path);
    ASSERT_EQ(waveforms.size(), 1u) << name;
    EXPECT_EQ(waveforms[0].samples.size(), 1u) << name;
  }
}

TEST_F(LoadMultisampleFile, ReadsSoundFontsAsOneWaveformPerInstrument) {
  // Bank names in two cases show the extension is lower-cased; one waveform comes back per
  // instrument, in bank order.
  for (const char* name : {"bank.sf2", "bank2.Sf2"}) {
    auto path = folder.write(name, bank());
    auto waveforms = load(path);
    ASSERT_EQ(waveforms.size(), 2u) << name;
    EXPECT_EQ(waveforms[1].name, "Bells");
    EXPECT_EQ(waveforms[1].samples.at(0).source, SampleSource::sf2(1, path, 0));
    // Each bank path is read exactly once even though both instruments come from it.
    EXPECT_EQ(services.readCount(path), 1);
  }
}

// The bank's bytes are fine and the read still happens; only the extension is refused.
TEST_F(LoadMultisampleFile, RefusesOtherExtensionsAfterReadingTheFile) {
  auto path = folder.write("bank.sf3", bank());
  EXPECT_EQ(failureOf(path), "Error: Unsupported multisample format: " + path);
  EXPECT_EQ(services.readCount(path), 1);
}

TEST_F(LoadMultisampleFile, AFileThatCannotBeReadFailsWithTheHostsText) {
  auto path = folder.file("missing.sfz");
  // The missing file fails at the host's open, and that text is passed on.
  EXPECT_THAT(failureOf(path), testing::HasSubstr("failed to open file at path: " + path));
}

TEST_F(LoadMultisampleFile, ABrokenBankFailsWithItsMessage) {
  // A RIFF header of another kind reaches the SoundFont reader, which fails on its own magic
  // check.
  auto path = folder.write("broken.sf2", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_EQ(failureOf(path), "Error: Invalid SF2 file (missing sfbk magic number)");
}

}  // namespace
}  // namespace vorp
