// Re-reading one sample's frames: the kinds of source, and the SoundFont cache shared by reads in flight.
#include "import/sample_data.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "import/source_files_fixture.h"

namespace vorp {
namespace {

using SampleData = SourceFilesTest;

// A Sample with nothing set but its source, which is all loadSampleData is given to work from
// here.
Sample sampleFrom(std::optional<SampleSource> source) {
  Sample sample;
  sample.source = std::move(source);
  return sample;
}

TEST_F(SampleData, OnlyAudioAndSoundFontSourcesAreRead) {
  struct Case {
    std::optional<SampleSource> source;
    std::string failure;
  };
  // An absent source is reported as undefined and other sources as their JSON, so a differently
  // spelled type or an unknown kind is refused before any file is touched; an audio source fails
  // instead on its extension.
  const Case cases[] = {
      {std::nullopt, "Error: Unsupported sample source: undefined"},
      {SampleSource::fromJson({{"type", "Audio"}, {"filepath", "a.wav"}}),
       R"(Error: Unsupported sample source: {"type":"Audio","filepath":"a.wav"})"},
      {SampleSource::fromJson({{"kind", "audio"}, {"n", 1.5}}),
       R"(Error: Unsupported sample source: {"kind":"audio","n":1.5})"},
      {SampleSource::audio(folder.file("kick.mp3")),
       "Error: Unsupported audio format: " + folder.file("kick.mp3")},
  };
  // Written so that the audio case gets past reading the file and fails on the mp3 extension.
  folder.write("kick.mp3", std::string("ID3"));
  for (const auto& c : cases) {
    // A fresh cache per case, so no failure can be remembered from an earlier case.
    Sf2Cache cache;
    try {
      loop.run(loadSampleData(services, sampleFrom(c.source), cache));
      ADD_FAILURE() << c.failure;
    } catch (...) {
      EXPECT_EQ(failureText(std::current_exception()), c.failure);
    }
  }
}

TEST_F(SampleData, ReadsInFlightShareOneParseOfTheBank) {
  const std::string bank = writeBank("bank.sf2");
  // Holds reads of the bank until release, so all three tasks are started before any parse can
  // finish.
  services.holdReadsOf(bank);
  Sf2Cache cache;
  std::vector<Frames> results(3);
  const SampleSource sources[] = {SampleSource::sf2(0, bank, 1), SampleSource::sf2(1, bank, 0),
                                  SampleSource::sf2(0, bank, 1)};
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The coroutine lambda has no captures: host, cache and output are reference parameters that
    // must outlive the task, which the locals of this test do, while the sample is moved into the
    // coroutine frame.
    spawn([](HostServices& host, Sample sample, Sf2Cache& shared, Frames& out) -> Task<void> {
      out = co_await loadSampleData(host, std::move(sample), shared);
    }(services, sampleFrom(sources[i]), cache, results[i]));
  }
  loop.runUntilIdle();
  // Only one read is held: the two later loads wait on the cache entry rather than reading the
  // file themselves.
  EXPECT_EQ(services.heldReadCount(), 1u) << "the later reads wait for the first";
  services.releaseHeldReads();
  loop.runUntilIdle();

  // Three loads over two different sources of one bank still read it once.
  EXPECT_EQ(services.readCount(bank), 1);
  ASSERT_TRUE(results[0] && results[1]);
  EXPECT_EQ(*results[0], (std::vector<std::int16_t>{4, 5}));
  EXPECT_EQ(*results[1], (std::vector<std::int16_t>{7, 8, 9, 10}));
  EXPECT_EQ(results[0], results[2]) << "one zone, one frame list";
}

// The cache keeps the parsed bank, so another source in the same bank needs no read; a second
// cache knows nothing of the first and reads again.
TEST_F(SampleData, EachCacheParsesTheBankOnce) {
  const std::string bank = writeBank("bank.sf2");
  Sf2Cache first;
  loop.run(loadSampleData(services, sampleFrom(SampleSource::sf2(0, bank, 0)), first));
  loop.run(loadSampleData(services, sampleFrom(SampleSource::sf2(1, bank, 0)), first));
  EXPECT_EQ(services.readCount(bank), 1);
  Sf2Cache second;
  loop.run(loadSampleData(services, sampleFrom(SampleSource::sf2(0, bank, 0)), second));
  EXPECT_EQ(services.readCount(bank), 2);
}

TEST_F(SampleData, AFailedParseIsNotRepeatedWithinTheCache) {
  // Four bytes, only the RIFF id, make a bank that cannot be parsed.
  const std::string bank = folder.write("broken.sf2", std::string("RIFF"));
  Sf2Cache cache;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_ANY_THROW(loop.run(loadSampleData(services, sampleFrom(SampleSource::sf2(0, bank, 0)), cache)));
  }
  // The second attempt fails from what the cache remembers, without reading the file again.
  EXPECT_EQ(services.readCount(bank), 1);
}

}  // namespace
}  // namespace vorp
