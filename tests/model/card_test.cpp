// The card's tab name, its ID checks and its error state.
#include "model/card.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorp {
namespace {

// One sample with three frames, top key 127 and end 10, so the waveform holds no error and card
// errors come from the card's own fields.
Waveform soundWaveform() {
  Sample sample;
  sample.highKey = 127;
  sample.end = 10;
  sample.data = makeFrames({1, 2, 3});
  Waveform waveform;
  waveform.samples = {sample};
  return waveform;
}

// Takes the ID as a double so cases can pass fractions, negatives and not-a-number.
Card soundCard(double id) {
  Card card;
  card.ID = id;
  card.name = "Piano";
  card.waveforms = {soundWaveform()};
  return card;
}

// The name is the part after the last slash or backslash, of either kind; with no path it is
// Unsaved, and a trailing bullet marks unsaved changes.
TEST(CardTabName, ShowsTheFileNameAndABulletWhileModified) {
  struct Case {
    std::optional<std::string> filepath;
    bool modified;
    std::string tabName;
  };
  const Case cases[] = {
      {std::nullopt, false, "Unsaved"},
      {std::nullopt, true, "Unsaved\u2022"},
      {"C:\\cards\\piano.vorpaudioproj", false, "piano.vorpaudioproj"},
      {"/home/me/cards/organ.vorpaudioproj", true, "organ.vorpaudioproj\u2022"},
      {"C:\\cards/mixed\\strings.vorpaudioproj", false, "strings.vorpaudioproj"},
      {"bare.vorpaudioproj", false, "bare.vorpaudioproj"},
  };
  for (const auto& c : cases) {
    Card card;
    card.filepath = c.filepath;
    card.isModified = c.modified;
    EXPECT_EQ(card.tabName(), c.tabName);
  }
}

// ID 0 is reserved, so a default card already has errors.
TEST(CardDefaults, HaveErrors) {
  Card card;
  EXPECT_EQ(card.ID, 0);
  EXPECT_FALSE(card.filepath);
  EXPECT_FALSE(card.isModified);
  EXPECT_TRUE(card.isIDReserved());
  EXPECT_TRUE(card.hasErrors());
}

TEST(CardID, EveryListedIDIsReserved) {
  for (int id : reservedCardIDs) {
    Card card = soundCard(id);
    EXPECT_TRUE(card.isIDReserved()) << id;
    EXPECT_TRUE(card.hasErrors()) << id;
    EXPECT_EQ(card.idError(), "Card ID is reserved") << id;
  }
}

// Out of range covers anything that is not a whole number from 0 to 65535, including 1.5, -1 and
// not-a-number; 6.5 reports out of range rather than reserved, while -0.0 and 9.0 count as the
// reserved IDs 0 and 9.
TEST(CardID, ASoundCardHasErrorsExactlyWhenItsIDIsReservedOrOutOfRange) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double id;
    std::optional<std::string> error;
  };
  const std::optional<std::string> reserved = "Card ID is reserved";
  const std::optional<std::string> outOfRange = "Card ID must be a whole number from 0 to 65535";
  const Case cases[] = {
      {9, reserved},
      {6, reserved},
      {776, reserved},
      {1, {}},
      {5, {}},
      {7, {}},
      {8, {}},
      {10, {}},
      {65535, {}},
      {65536, outOfRange},
      {70000, outOfRange},
      {-1, outOfRange},
      {1.5, outOfRange},
      {nan, outOfRange},
      {-0.0, reserved},
      {9.0, reserved},
      {6.5, outOfRange},
  };
  for (const auto& c : cases) {
    Card card = soundCard(c.id);
    EXPECT_EQ(card.idError(), c.error) << c.id;
    EXPECT_EQ(card.hasErrors(), c.error.has_value()) << c.id;
  }
}

// Each copy breaks one rule: an empty name, no waveforms, or an added default waveform.
TEST(CardErrors, NeedANameAndSoundWaveforms) {
  Card card = soundCard(1);
  EXPECT_FALSE(card.hasErrors());

  Card unnamed = card;
  unnamed.name = "";
  EXPECT_TRUE(unnamed.hasErrors());

  Card empty = card;
  empty.waveforms.clear();
  EXPECT_TRUE(empty.hasErrors());

  Card faulty = card;
  faulty.waveforms.push_back(Waveform{});
  EXPECT_TRUE(faulty.hasErrors());
}

}  // namespace
}  // namespace vorp
