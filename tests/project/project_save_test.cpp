// Saving a card as its project file: the exact text, when nothing is written, and a failed write.
#include <gtest/gtest.h>

#include <limits>

#include "project/project_fixture.h"

namespace vorp {
namespace {

// Every sample gets the same volume, key, loop start, end and three frames; the name is set so the
// saved text can show that sample names and frames are never written.
Sample sampleWith(double rate, double detune, double highKey, double loopEnd,
                  std::optional<SampleSource> source) {
  Sample sample;
  sample.rate = rate;
  sample.volume = 255;
  sample.detune = detune;
  sample.key = 60;
  sample.highKey = highKey;
  sample.loopMode = 2;
  sample.loopStart = 10;
  sample.loopEnd = loopEnd;
  sample.end = 100;
  sample.name = "never written";
  sample.data = makeFrames({1, 2, 3});
  sample.source = std::move(source);
  return sample;
}

Card cardOfEveryKind() {
  Waveform piano;
  piano.name = "Piano";
  piano.samples = {sampleWith(44100, -3, 59, 20, SampleSource::audio("C:\\kits\\kick.wav")),
                   sampleWith(22050.5, 1e-7, 127, std::numeric_limits<double>::quiet_NaN(),
                              SampleSource::sf2(1, "C:\\banks\\piano.sf2", 0))};
  Waveform pad;
  pad.name = "Pad";
  // A null waveform source drops the waveform's "source" member, while the other two waveforms
  // write "".
  pad.source = nullptr;
  // With no source, the sample object simply ends at "end".
  pad.samples = {sampleWith(48000, 0, 127, 20, std::nullopt)};
  Waveform empty;
  empty.name = "Empty";

  Card card;
  card.ID = 1234;
  card.name = "Keys\x1f\"1\"";
  card.waveforms = {piano, pad, empty};
  card.isModified = true;
  return card;
}

// Members appear in a fixed order with a two-space indent; "start" is written as 0 even though
// sampleWith never sets it.
const char* const savedText = R"({
  "ID": 1234,
  "name": "Keys\u001f\"1\"",
  "waveforms": [
    {
      "name": "Piano",
      "source": "",
      "samples": [
        {
          "rate": 44100,
          "volume": 255,
          "detune": -3,
          "key": 60,
          "highKey": 59,
          "loopMode": 2,
          "loopStart": 10,
          "loopEnd": 20,
          "start": 0,
          "end": 100,
          "source": {
            "type": "audio",
            "filepath": "C:\\kits\\kick.wav"
          }
        },
        {
          "rate": 22050.5,
          "volume": 255,
          "detune": 1e-7,
          "key": 60,
          "highKey": 127,
          "loopMode": 2,
          "loopStart": 10,
          "loopEnd": null,
          "start": 0,
          "end": 100,
          "source": {
            "type": "sf2",
            "instrument": 1,
            "filepath": "C:\\banks\\piano.sf2",
            "zone": 0,
            "velocity": 127
          }
        }
      ]
    },
    {
      "name": "Pad",
      "samples": [
        {
          "rate": 48000,
          "volume": 255,
          "detune": 0,
          "key": 60,
          "highKey": 127,
          "loopMode": 2,
          "loopStart": 10,
          "loopEnd": 20,
          "start": 0,
          "end": 100
        }
      ]
    },
    {
      "name": "Empty",
      "source": "",
      "samples": []
    }
  ]
})";

using ProjectSave = ProjectTest;

TEST_F(ProjectSave, WritesEveryMemberInOrderWithoutFramesOrSampleNames) {
  Card card = cardOfEveryKind();
  const std::string path = folder.file("keys.vorpaudioproj");
  loop.run(saveAs(card, services, path));
  EXPECT_EQ(fileText(path), savedText);
  EXPECT_EQ(card.filepath, path);
  EXPECT_FALSE(card.isModified);
  // Once a card has a path, the tab shows that file's base name.
  EXPECT_EQ(card.tabName(), "keys.vorpaudioproj");
}

TEST_F(ProjectSave, WritesNothingWithoutAPath) {
  // A missing path and an empty path both count as no path, so nothing is written and the card
  // stays modified.
  for (std::optional<std::string> filepath : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Card card = cardOfEveryKind();
    card.filepath = filepath;
    loop.run(save(card, services));
    EXPECT_TRUE(card.isModified) << "stays as it was";
  }
}

TEST_F(ProjectSave, AFailedWriteLeavesTheCardModifiedAndReachesTheCaller) {
  Card card = cardOfEveryKind();
  // The parent folder does not exist, so the write fails with HostFailure; the card stays
  // modified, and its tab name ends in the bullet that marks unsaved changes.
  card.filepath = folder.file("missing-folder/keys.vorpaudioproj");
  EXPECT_THROW(loop.run(save(card, services)), HostFailure);
  EXPECT_TRUE(card.isModified);
  EXPECT_EQ(card.tabName(), "keys.vorpaudioproj\u2022");
}

TEST_F(ProjectSave, SaveAsNamesTheTabBeforeTheWriteEnds) {
  Card card = cardOfEveryKind();
  auto saving = saveAs(card, services, folder.file("held.vorpaudioproj"));
  // The lazy task has not started; starting it sets the path at once, before the write completes.
  spawn(std::move(saving));
  // The tab is renamed as soon as the task starts; the file is compared only after the loop goes
  // idle.
  EXPECT_EQ(card.tabName(), "held.vorpaudioproj");
  loop.runUntilIdle();
  EXPECT_EQ(fileText(folder.file("held.vorpaudioproj")), savedText);
}

}  // namespace
}  // namespace vorp
