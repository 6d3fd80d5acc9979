// Opening a card's project file: fields and frames back from disk, the box for samples without frames, and
// files that are refused without touching the card.
#include <gtest/gtest.h>

#include <cmath>

#include "import/multisample_file.h"
#include "project/project_fixture.h"
#include "project/project_text.h"

namespace vorp {
namespace {

// The only message the two frameless-sample tests expect from a load; every other successful load
// must show no message at all.
const std::string boxText = "Error loading card: some samples could not be loaded (Error, error)";

// Builds one sample object with fixed field values, varying only highKey and the source; an empty
// source leaves the "source" member out entirely, which is how the tests make a sample that has no
// source.
std::string sampleObject(double highKey, const std::string& source) {
  std::string object = R"({"rate": 44100, "volume": 200, "detune": -5, "key": 60, "highKey": )" +
                       formatJsonNumber(highKey) +
                       R"(, "loopMode": 2, "loopStart": 1, "loopEnd": 3, "start": 0, "end": 4)";
  // The source text is spliced in raw, so callers pass a complete JSON value; this is how broken
  // files get a quoted path or an unknown type where an object belongs.
  if (!source.empty()) object += R"(, "source": )" + source;
  return object + "}";
}

// An audio source names its file only; quoted() turns the path into a JSON string, so backslashes
// and quotes in it survive.
std::string audioSource(const std::string& path) {
  return R"({"type": "audio", "filepath": )" + quoted(path) + "}";
}

// An SF2 source picks zone `zone` of instrument `instrument` in the bank at `path`; velocity is
// always 127 in these tests.
std::string sf2Source(int instrument, const std::string& path, int zone) {
  return R"({"type": "sf2", "instrument": )" + std::to_string(instrument) + R"(, "filepath": )" +
         quoted(path) + R"(, "zone": )" + std::to_string(zone) + R"(, "velocity": 127})";
}

// The waveform's own "source" is always the empty string here; only elements after the first get
// the ", " separator.
std::string waveformObject(const std::string& name, const std::vector<std::string>& samples) {
  std::string object = R"({"name": )" + quoted(name) + R"(, "source": "", "samples": [)";
  for (std::size_t i = 0; i < samples.size(); ++i) object += (i ? ", " : "") + samples[i];
  return object + "]}";
}

// ID 321 and name "Strings" are fixed, so only the waveforms vary; an empty list gives
// "waveforms": [].
std::string projectOf(const std::vector<std::string>& waveforms) {
  std::string text = R"({"ID": 321, "name": "Strings", "waveforms": [)";
  for (std::size_t i = 0; i < waveforms.size(); ++i) text += (i ? ", " : "") + waveforms[i];
  return text + "]}";
}

// A card with content of its own, to see that a refused file leaves it alone.
Card openCard() {
  Card card;
  card.ID = 77;
  card.name = "Before";
  card.filepath = "/before.vorpaudioproj";
  // A modified flag and two waveforms make the card differ from a fresh one, so a refused load
  // that reset the card would be caught.
  card.isModified = true;
  card.waveforms.resize(2);
  return card;
}

// Checks every field that openCard set; a refused load must leave all of them, the modified flag
// included, exactly as before.
void expectUnchanged(const Card& card) {
  EXPECT_EQ(card.ID, 77);
  EXPECT_EQ(card.name, "Before");
  EXPECT_EQ(card.filepath, "/before.vorpaudioproj");
  EXPECT_TRUE(card.isModified);
  EXPECT_EQ(card.waveforms.size(), 2u);
}

using ProjectLoad = ProjectTest;

TEST_F(ProjectLoad, GivesBackTheSavedFieldsWithFramesDecodedFromTheAudioFile) {
  // The file's rate of 22050 differs from the project's 44100, so the rate check below can tell
  // which of the two the load keeps.
  const std::string wav = writeWav("kick.wav", {5, -6, 7, -8}, 22050);
  const std::string path = folder.write(
      "strings.vorpaudioproj", projectOf({waveformObject("Bowed", {sampleObject(127, audioSource(wav))})}));
  Card card;
  // `id` is the store's identity of the card and is not the same field as `ID`; the load must keep
  // the first and take the second from the file.
  card.id = 42;
  card.isModified = true;
  // The load is a task run to completion on the loop; its result is true on success.
  EXPECT_TRUE(loop.run(vorp::load(card, services, path)));

  EXPECT_EQ(card.id, 42u) << "the store's identity stays";
  EXPECT_EQ(card.ID, 321);
  EXPECT_EQ(card.name, "Strings");
  EXPECT_EQ(card.filepath, path);
  // A freshly loaded card counts as unmodified, even though it was modified before the load.
  EXPECT_FALSE(card.isModified);
  ASSERT_EQ(card.waveforms.size(), 1u);
  const Waveform& waveform = card.waveforms[0];
  EXPECT_EQ(waveform.name, "Bowed");
  // The file's "source": "" reads back as the empty string; a waveform with no source member reads
  // back as nullptr instead, as a later test shows.
  EXPECT_EQ(waveform.source, "");
  ASSERT_EQ(waveform.samples.size(), 1u);
  const Sample& sample = waveform.samples[0];
  EXPECT_EQ(sample.rate, 44100) << "the decoded rate is not taken";
  EXPECT_EQ(sample.volume, 200);
  EXPECT_EQ(sample.detune, -5);
  EXPECT_EQ(sample.key, 60);
  EXPECT_EQ(sample.highKey, 127);
  EXPECT_EQ(sample.loopMode, 2);
  EXPECT_EQ(sample.loopStart, 1);
  EXPECT_EQ(sample.loopEnd, 3);
  EXPECT_EQ(sample.start, 0);
  EXPECT_EQ(sample.end, 4);
  // Sample names are not stored in the file, so a loaded sample gets "Unnamed".
  EXPECT_EQ(sample.name, "Unnamed");
  // The frames are decoded from the WAV file itself, while every other field above comes from the
  // project text.
  EXPECT_EQ(framesOf(sample), (std::vector<std::int16_t>{5, -6, 7, -8}));
  EXPECT_EQ(sample.source, SampleSource::audio(wav));
  EXPECT_FALSE(card.hasErrors());
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProjectLoad, SavingAnOpenedProjectWritesTheSameText) {
  const std::string wav = writeWav("kick.wav", {1, 2, 3, 4});
  const std::string bank = writeBank("bank.sf2");
  Card saved;
  // A tiny ID, a fractional rate and a tab in the name check that doubles and escaped strings come
  // back exactly, so the second save can match the first one byte for byte.
  saved.ID = 1e-7;
  saved.name = "Round\ttrip";
  Waveform waveform;
  waveform.name = "Mixed";
  Sample fromAudio;
  fromAudio.rate = 22050.5;
  fromAudio.highKey = 59;
  // A NaN loopEnd is written as null and must read back as NaN.
  fromAudio.loopEnd = std::nan("");
  fromAudio.source = SampleSource::audio(wav);
  Sample fromBank;
  fromBank.highKey = 127;
  fromBank.source = SampleSource::sf2(1, bank, 0);
  waveform.samples = {fromAudio, fromBank};
  saved.waveforms = {waveform};
  const std::string path = folder.file("round.vorpaudioproj");
  loop.run(saveAs(saved, services, path));
  // This text from the first save is the reference that the second save has to reproduce.
  const std::string text = fileText(path);

  Card opened = load(path);
  EXPECT_EQ(opened.ID, 1e-7);
  EXPECT_EQ(opened.name, "Round\ttrip");
  EXPECT_TRUE(std::isnan(opened.waveforms.at(0).samples.at(0).loopEnd)) << "null reads back as not-a-number";
  // Instrument 1, zone 0 of the bank from writeBank gives these four frames; the SoundFont test
  // below expects the same frames.
  EXPECT_EQ(framesOf(opened.waveforms[0].samples[1]), (std::vector<std::int16_t>{7, 8, 9, 10}));
  // The second save goes to a new path, so it cannot overwrite the reference file.
  opened.filepath = folder.file("again.vorpaudioproj");
  loop.run(save(opened, services));
  EXPECT_EQ(fileText(*opened.filepath), text);
}

TEST_F(ProjectLoad, TakesMembersInAnyOrderIgnoresUnknownOnesAndKeepsTheSourceAsRead) {
  const std::string wav = writeWav("pad.wav", {1, 2, 3, 4, 5});
  // The source carries an extra "note" member holding a nested array and a null; it has to survive
  // a load and a save unchanged.
  const std::string source =
      R"({"filepath": )" + quoted(wav) + R"(, "note": [1, {"a": null}], "type": "audio"})";
  // Every object lists its members in reverse order and adds unknown ones ("extra", "unknown",
  // "version"); the load has to accept both.
  const std::string text = R"({"waveforms": [{"samples": [{"end": 4, "start": 0, "loopEnd": 3, "loopStart": 1,
    "loopMode": 0, "highKey": 127, "key": 60, "detune": 0, "volume": 1, "rate": 8000, "source": )" +
                           source + R"(, "extra": true}], "unknown": 1, "name": "W"}],
    "name": "Any order", "version": 9, "ID": 5})";
  const std::string path = folder.write("order.vorpaudioproj", text);
  Card card = load(path);
  ASSERT_EQ(card.waveforms.size(), 1u);
  // This waveform has no "source" member at all, unlike waveformObject's "", so it loads as
  // nullptr.
  EXPECT_EQ(card.waveforms[0].source, nullptr) << "a waveform without a source keeps none";
  loop.run(saveAs(card, services, folder.file("written.vorpaudioproj")));
  // The written source keeps its members in the order they were read, "note" included, re-indented
  // to the sample's depth.
  EXPECT_NE(fileText(folder.file("written.vorpaudioproj")).find(R"("source": {
            "filepath": )" + quoted(wav) + R"(,
            "note": [
              1,
              {
                "a": null
              }
            ],
            "type": "audio"
          })"),
            std::string::npos);
}

TEST_F(ProjectLoad, ReadsEachSoundFontFileOnceAcrossWaveforms) {
  const std::string bank = writeBank("bank.sf2");
  const std::string path = folder.write(
      "bank.vorpaudioproj", projectOf({waveformObject("Low", {sampleObject(59, sf2Source(0, bank, 0)),
                                                              sampleObject(127, sf2Source(0, bank, 1))}),
                                       waveformObject("Both", {sampleObject(40, sf2Source(1, bank, 0)),
                                                               sampleObject(80, sf2Source(0, bank, 1)),
                                                               sampleObject(127, sf2Source(0, bank, 1))})}));
  Card card = load(path);
  // Five samples in two waveforms point at one bank, yet the services see only one read of that
  // file.
  EXPECT_EQ(services.readCount(bank), 1);

  const auto& low = card.waveforms.at(0).samples;
  const auto& both = card.waveforms.at(1).samples;
  // In this bank, instrument 0 zone 0 holds {1, 2, 3}, instrument 0 zone 1 holds {4, 5}, and
  // instrument 1 zone 0 holds {7, 8, 9, 10}.
  EXPECT_EQ(framesOf(low.at(0)), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(framesOf(low.at(1)), (std::vector<std::int16_t>{4, 5}));
  EXPECT_EQ(framesOf(both.at(0)), (std::vector<std::int16_t>{7, 8, 9, 10}));
  // Comparing `data` rather than decoded frames checks that the frame list is shared: the same
  // zone gives one list, even across waveforms.
  EXPECT_EQ(both.at(1).data, both.at(2).data) << "samples naming one zone share its frame list";
  EXPECT_EQ(low.at(1).data, both.at(1).data);
  EXPECT_EQ(both.at(0).rate, 44100) << "fields come from the project, not the bank";
}

TEST_F(ProjectLoad, ASampleWithoutASourceOpensEmptyAfterTheBox) {
  const std::string wav = writeWav("kick.wav", {1, 2, 3, 4});
  // The first sample has no source and the second loads normally, so only one sample ends up
  // without frames.
  const std::string path = folder.write(
      "sfz.vorpaudioproj",
      projectOf({waveformObject("From SFZ", {sampleObject(60, ""), sampleObject(127, audioSource(wav))})}));
  Card card = load(path);
  // A sample without a source does not refuse the file: the box is shown once and the sample opens
  // with zero frames.
  EXPECT_EQ(messages(), std::vector<std::string>{boxText});
  const Waveform& waveform = card.waveforms.at(0);
  EXPECT_EQ(waveform.samples.at(0).frames(), 0u);
  EXPECT_FALSE(waveform.samples[0].source);
  EXPECT_EQ(waveform.samples.at(1).frames(), 4u);
  // The waveform reports its empty sample, so the card has errors, yet it still counts as
  // unmodified after the load.
  EXPECT_EQ(waveform.errorMessage(), "One or more samples have empty data");
  EXPECT_TRUE(card.hasErrors());
  EXPECT_FALSE(card.isModified);
}

TEST_F(ProjectLoad, ASourceWithoutFramesOpensAfterTheBox) {
  // This source exists but decodes to zero frames; it shows the same box, but the waveform gives a
  // different message than for a sample with no source.
  const std::string wav = writeWav("silent.wav", {});
  const std::string path = folder.write(
      "silent.vorpaudioproj", projectOf({waveformObject("Silent", {sampleObject(127, audioSource(wav))})}));
  Card card = load(path);
  EXPECT_EQ(messages(), std::vector<std::string>{boxText});
  EXPECT_EQ(card.waveforms.at(0).errorMessage(), "Missing sample data");
}

TEST_F(ProjectLoad, NumbersPastADoublesRangeReadAsInfinities) {
  const std::string wav = writeWav("kick.wav", {1, 2, 3, 4});
  std::string sample = sampleObject(127, audioSource(wav));
  // The rate 44100 becomes 1e400, which is past the largest double (about 1.8e308), so it reads as
  // +infinity instead of failing the load.
  sample.replace(sample.find("44100"), 5, "1e400");
  Card card = load(folder.write("huge.vorpaudioproj", projectOf({waveformObject("W", {sample})})));
  EXPECT_EQ(card.waveforms.at(0).samples.at(0).rate, INFINITY);
  // JSON has no infinity, so the infinite rate is written as null, the same as NaN.
  EXPECT_NE(projectText(card).find("\"rate\": null"), std::string::npos);
}

TEST_F(ProjectLoad, NoWaveformsOpensWithoutABox) {
  // A project with zero waveforms loads without a box, but the card still reports errors.
  Card card = load(folder.write("empty.vorpaudioproj", projectOf({})));
  EXPECT_TRUE(card.waveforms.empty());
  EXPECT_TRUE(card.hasErrors());
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProjectLoad, RefusesABrokenFileAndKeepsTheCardAsItWas) {
  struct Case {
    const char* what;
    std::string text;
    std::string failure;
  };
  const std::string sample = sampleObject(127, "");
  // Each failure names the first member at fault. An unknown source kind is echoed back compactly,
  // with no spaces. The last case opens 65,000 brackets and never closes them, and the depth bound
  // is reported rather than a syntax error.
  const Case cases[] = {
      {"not an object", "[1, 2]", "Error: Invalid project file: the document is not an object"},
      {"no ID", R"({"name": "N", "waveforms": []})", "Error: Invalid project file: `ID` is missing"},
      {"ID as text", R"({"ID": "5", "name": "N", "waveforms": []})",
       "Error: Invalid project file: `ID` is not a number"},
      {"no name", R"({"ID": 5, "waveforms": []})", "Error: Invalid project file: `name` is missing"},
      {"name as number", R"({"ID": 5, "name": 1, "waveforms": []})",
       "Error: Invalid project file: `name` is not a string"},
      {"waveforms as object", R"({"ID": 5, "name": "N", "waveforms": {}})",
       "Error: Invalid project file: `waveforms` is not an array"},
      {"waveform as text", projectOf({"\"w\""}),
       "Error: Invalid project file: an element of `waveforms` is not an object"},
      {"waveform without samples", projectOf({R"({"name": "W"})"}),
       "Error: Invalid project file: `samples` is missing"},
      {"sample as number", projectOf({waveformObject("W", {"3"})}),
       "Error: Invalid project file: an element of `samples` is not an object"},
      {"rate as text", projectOf({waveformObject("W", {R"({"rate": "44100"})"})}),
       "Error: Invalid project file: `rate` is not a number"},
      {"source as text", projectOf({waveformObject("W", {sampleObject(127, R"("kick.wav")")})}),
       "Error: Invalid project file: `source` is not an object"},
      {"unknown source kind",
       projectOf({waveformObject("W", {sampleObject(127, R"({"type": "midi", "path": "a b"})")})}),
       R"(Error: Unsupported sample source: {"type":"midi","path":"a b"})"},
      {"nested past the bound in a waveform's source",
       projectOf({R"({"name": "W", "samples": [], "source": )" + std::string(65'000, '[')}),
       "Error: Invalid project file: nested deeper than 512 levels"},
  };
  // A fresh card for each case, so a change left by one case cannot go unnoticed because of
  // another.
  for (const auto& c : cases) {
    Card card = openCard();
    EXPECT_EQ(loadFailure(card, folder.write("broken.vorpaudioproj", c.text)), c.failure) << c.what;
    expectUnchanged(card);
  }
  // Refused files show no box; the failure text reaches only the caller.
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProjectLoad, TextThatIsNotJsonFailsAsASyntaxError) {
  // Empty text, a cut-off object and single-quoted keys all fail while parsing, with a
  // "SyntaxError: " prefix instead of "Error: Invalid project file".
  for (const char* text : {"", "{\"ID\": 1,", "{'ID': 1}"}) {
    Card card = openCard();
    EXPECT_TRUE(loadFailure(card, folder.write("broken.vorpaudioproj", text)).starts_with("SyntaxError: "))
        << text;
    expectUnchanged(card);
  }
}

TEST_F(ProjectLoad, AMissingFileFailsWithTheHostText) {
  Card card = openCard();
  // The failure comes from the host's file read, so it has no "Error: " prefix, but it still names
  // the file.
  const std::string failure = loadFailure(card, folder.file("nowhere.vorpaudioproj"));
  EXPECT_FALSE(failure.starts_with("Error: ")) << failure;
  EXPECT_NE(failure.find("nowhere.vorpaudioproj"), std::string::npos) << failure;
  expectUnchanged(card);
}

TEST_F(ProjectLoad, AFailureHalfWayKeepsNothing) {
  const std::string wav = writeWav("kick.wav", {1, 2, 3, 4});
  // The path is only formed and the file is never created, so reading it fails.
  const std::string gone = folder.file("gone.wav");
  // The first waveform and the first sample of the second one are fine; only the last sample's
  // file is missing, and nothing read before it may reach the card.
  const std::string path = folder.write(
      "half.vorpaudioproj", projectOf({waveformObject("Fine", {sampleObject(127, audioSource(wav))}),
                                       waveformObject("Broken", {sampleObject(60, audioSource(wav)),
                                                                 sampleObject(127, audioSource(gone))})}));
  Card card = openCard();
  const std::string failure = loadFailure(card, path);
  EXPECT_NE(failure.find("gone.wav"), std::string::npos) << failure;
  expectUnchanged(card);
  // A missing audio file refuses the whole load; it does not open as an empty sample behind the
  // box.
  EXPECT_TRUE(messages().empty());
}

TEST_F(ProjectLoad, ASoundFontZoneThatIsGoneNamesTheFileAndBothPositions) {
  const std::string bank = writeBank("bank.sf2");
  struct Case {
    int instrument, zone;
  };
  // Instrument 0 has zones 0 and 1 and the bank has instruments 0 and 1, so zone 2, instrument 2
  // and instrument -1 are all out of range; each gives one message naming the zone, the instrument
  // and the bank path.
  for (auto [instrument, zone] : {Case{0, 2}, Case{2, 0}, Case{-1, 0}}) {
    Card card = openCard();
    const std::string path = folder.write(
        "gone.vorpaudioproj",
        projectOf({waveformObject("W", {sampleObject(127, sf2Source(instrument, bank, zone))})}));
    EXPECT_EQ(loadFailure(card, path), "Error: No zone " + std::to_string(zone) + " in instrument " +
                                           std::to_string(instrument) + " of SoundFont file: " + bank);
    expectUnchanged(card);
  }
}

TEST_F(ProjectLoad, ABankThatCannotBeReadFailsEverySampleWaitingForIt) {
  // A file that is not a valid bank; both samples below point at it.
  const std::string bank = folder.write("broken.sf2", std::string("not a bank"));
  const std::string path = folder.write(
      "broken.vorpaudioproj", projectOf({waveformObject("W", {sampleObject(60, sf2Source(0, bank, 0)),
                                                              sampleObject(127, sf2Source(0, bank, 1))})}));
  Card card = openCard();
  std::string expected;
  // The expected text comes from calling readSf2 directly on the same ten bytes, so the test
  // follows the parser's own message instead of repeating it.
  try {
    auto bytes = std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'b', 'a', 'n', 'k'};
    readSf2(bank, bytes);
  } catch (...) {
    expected = failureText(std::current_exception());
  }
  EXPECT_EQ(loadFailure(card, path), expected);
  // Both samples wait on one read of the bank; its failure becomes the failure of the whole load.
  EXPECT_EQ(services.readCount(bank), 1);
  expectUnchanged(card);
}

}  // namespace
}  // namespace vorp
