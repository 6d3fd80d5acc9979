// The position rules of a sample with their messages, its error state and its source label.
#include "model/sample.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorp {
namespace {

using Message = std::optional<std::string>;

struct Positions {
  double start, end, loopMode, loopStart, loopEnd;
};

// The message each of the four checks must give; no value means no error.
struct PositionCase {
  Positions positions;
  Message start, end, loopStart, loopEnd;
};

Sample sampleAt(const Positions& p) {
  Sample sample;
  sample.start = p.start;
  sample.end = p.end;
  sample.loopMode = p.loopMode;
  sample.loopStart = p.loopStart;
  sample.loopEnd = p.loopEnd;
  return sample;
}

// Each message comes from the first of its rules that holds: with start 100 after end 50 the start
// reports before end, not before loop start. Loop mode 0 ignores the loop points while 1 and 2
// check them. Loop start equal to loop end fails loop start alone, while 60 to 40 fails both. The
// start's loop-end text is matched exactly as written.
TEST(SamplePositions, EachPositionGivesTheMessageOfItsFirstRuleThatHolds) {
  const PositionCase cases[] = {
      {{0, 0, 0, 0, 0}, "Start should be before end", "End should be after start", {}, {}},
      {{0, 100, 2, 50, 50}, {}, {}, "Loop start should be before loop end", {}},
      {{10, 100, 2, 5, 90}, "Start should be before loop start", {}, "Loop start should be after start", {}},
      {{50, 100, 2, 60, 40},
       "Start should be beforeloop end",
       {},
       "Loop start should be before loop end",
       "Loop end should be after loop start"},
      {{50, 100, 0, 60, 40}, {}, {}, {}, {}},
      {{10, 100, 0, 5, 90}, {}, {}, {}, {}},
      {{0, 100, 2, 0, 100}, {}, {}, {}, {}},
      {{0, 100, 2, 10, 120}, {}, "End should be after loop end", {}, "Loop end should be before end"},
      {{0, 100, 2, 120, 130},
       {},
       "End should be after loop start",
       "Loop start should be before end",
       "Loop end should be before end"},
      {{100, 50, 2, 60, 70},
       "Start should be before end",
       "End should be after start",
       "Loop start should be before end",
       "Loop end should be before end"},
      // A loop mode from a card dump other than 2 still counts as looped.
      {{0, 100, 1, 50, 50}, {}, {}, "Loop start should be before loop end", {}},
  };
  for (const auto& c : cases) {
    const auto& p = c.positions;
    Sample sample = sampleAt(p);
    SCOPED_TRACE(testing::Message() << p.start << " " << p.end << " mode " << p.loopMode << " loop "
                                    << p.loopStart << "-" << p.loopEnd);
    EXPECT_EQ(sample.startError(), c.start);
    EXPECT_EQ(sample.endError(), c.end);
    EXPECT_EQ(sample.loopStartError(), c.loopStart);
    EXPECT_EQ(sample.loopEndError(), c.loopEnd);
    EXPECT_EQ(sample.hasSamplePositionError(), c.start || c.end || c.loopStart || c.loopEnd);
  }
}

// Every comparison with not-a-number is false, so a not-a-number start meets none of the rules
// that would flag it.
TEST(SamplePositions, NotANumberFailsNoComparison) {
  Sample sample = sampleAt({std::numeric_limits<double>::quiet_NaN(), 100, 2, 10, 20});
  EXPECT_EQ(sample.startError(), std::nullopt);
  EXPECT_EQ(sample.loopStartError(), std::nullopt);
}

// A default sample fails; setting end to 100 and giving it three frames clears the error, but no
// frames or an empty frame list do not, and moving start to 100 brings it back.
TEST(SampleError, NeedsFramesAndSoundPositions) {
  Sample sample;
  EXPECT_EQ(sample.name, "Unnamed");
  EXPECT_TRUE(sample.hasError());

  sample.end = 100;
  EXPECT_TRUE(sample.hasError()) << "no frames";
  sample.data = makeFrames({});
  EXPECT_TRUE(sample.hasError()) << "empty frames";
  sample.data = makeFrames({1, 2, 3});
  EXPECT_FALSE(sample.hasError());
  sample.start = 100;
  EXPECT_TRUE(sample.hasError()) << "position error";
}

// Audio labels are the file stem, so a trailing separator gives Unnamed and no extension gives an
// empty label; SoundFont labels join path, zone and a velocity of 127; an unknown type such as
// midi shows a dash like no source.
TEST(SampleSourceLabel, NamesTheSource) {
  struct Case {
    std::optional<SampleSource> source;
    std::string label;
  };
  const Case cases[] = {
      {std::nullopt, "-"},
      {SampleSource::audio("C:\\kits\\kick.wav"), "kick"},
      {SampleSource::audio("/kits/snare.top.flac"), "snare.top"},
      {SampleSource::audio("C:\\kits\\"), "Unnamed"},
      {SampleSource::audio("C:\\kits\\noext"), ""},
      {SampleSource::sf2(1, "C:\\banks\\piano.sf2", 3), "C:\\banks\\piano.sf2 / Zone 3 / Velocity 127"},
      {SampleSource::fromJson({{"type", "midi"}, {"filepath", "a.mid"}}), "-"},
  };
  for (const auto& c : cases) {
    Sample sample;
    sample.source = c.source;
    EXPECT_EQ(sample.sourceLabel(), c.label) << (c.source ? c.source->json().dump() : "none");
  }
}

// Records keep members in the order they were made or read, so fromJson writes a read record back
// as written.
TEST(SampleSourceRecord, KeepsTheMembersInTheirOrder) {
  EXPECT_EQ(SampleSource::audio("a.wav").json().dump(), R"({"type":"audio","filepath":"a.wav"})");
  EXPECT_EQ(SampleSource::sf2(2, "b.sf2", 5).json().dump(),
            R"({"type":"sf2","instrument":2,"filepath":"b.sf2","zone":5,"velocity":127})");
  auto read = SampleSource::fromJson(nlohmann::ordered_json::parse(R"({"filepath":"c.wav","type":"audio"})"));
  EXPECT_EQ(read.json().dump(), R"({"filepath":"c.wav","type":"audio"})");
  EXPECT_EQ(read.type(), "audio");
  EXPECT_EQ(read.filepath(), "c.wav");
}

// Members of the wrong JSON type, or an array in place of an object, read as empty strings rather
// than failing.
TEST(SampleSourceRecord, MembersOfAnotherTypeReadAsEmpty) {
  auto odd = SampleSource::fromJson(nlohmann::ordered_json::parse(R"({"type":3,"filepath":null})"));
  EXPECT_EQ(odd.type(), "");
  EXPECT_EQ(odd.filepath(), "");
  EXPECT_EQ(SampleSource::fromJson(nlohmann::ordered_json::array()).type(), "");
}

}  // namespace
}  // namespace vorp
