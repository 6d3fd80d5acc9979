// Key names, note-name parsing, file stems, parent folders and the project file filter.
#include "model/notes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorp {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The octave is the whole twelves in the key minus one, and the remainder names the semitone: 69
// is 5 * 12 + 9, so A4, and 132 gives C10.
TEST(KeyToNoteName, NamesWholeKeysWithTheirOctave) {
  struct Case {
    double key;
    const char* name;
  };
  for (auto [key, name] : {Case{0, "C-1"}, Case{1, "C#-1"}, Case{11, "B-1"}, Case{12, "C0"}, Case{60, "C4"},
                           Case{61, "C#4"}, Case{69, "A4"}, Case{127, "G9"}, Case{128, "G#9"},
                           Case{132, "C10"}, Case{-12, "C-2"}, Case{-24, "C-3"}}) {
    EXPECT_EQ(keyToNoteName(key), std::optional<std::string>(name)) << key;
  }
}

// Fractions, not-a-number and infinity give nothing, and so do -1 and -13, though -12 and -24
// above are named.
TEST(KeyToNoteName, GivesNoResultForKeysThatNameNoSemitone) {
  for (double key : {60.5, -1.0, -13.0, nan, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(keyToNoteName(key), std::nullopt) << key;
  }
}

// The key is 12 * (last digit + 1) plus the note: c0 is 12 and b9 is 131. Only the last character
// is read as the octave, so c#-1 is 25 and a10 is 21. c#, Db and Bb move by one, but e#4, fb4 and
// cb4 keep the plain letter's key.
TEST(NoteNameToKey, ReadsPrefixAndLastDigit) {
  struct Case {
    const char* text;
    double key;
  };
  for (auto [text, key] :
       {Case{"C4", 60}, Case{"c4", 60}, Case{"c#4", 61}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"a3", 57},
        Case{"Bb2", 46}, Case{"b9", 131}, Case{"c0", 12}, Case{"e#4", 64}, Case{"fb4", 65}, Case{"cb4", 60},
        Case{"c#-1", 25}, Case{"a10", 21}, Case{"a_4", 69}, Case{"G#9", 128}}) {
    EXPECT_EQ(noteNameToKey(text), std::optional<double>(key)) << text;
  }
}

// The note letter must be the first character: a leading space gives no result.
TEST(NoteNameToKey, GivesNoResultWithoutANotePrefix) {
  for (const char* text : {"60", "", "h4", " c4", "x"}) EXPECT_EQ(noteNameToKey(text), std::nullopt) << text;
}

// A known prefix with no final digit still yields a value, not-a-number; a trailing space counts
// as no digit.
TEST(NoteNameToKey, GivesNotANumberWithoutAFinalDigit) {
  for (const char* text : {"a", "c#", "A4 ", "Bb"}) {
    auto key = noteNameToKey(text);
    ASSERT_TRUE(key.has_value()) << text;
    EXPECT_TRUE(std::isnan(*key)) << text;
  }
}

// Either separator ends the folder part; a name with no dot or only a leading dot gives an empty
// stem, while a trailing separator or an empty path gives no stem.
TEST(FileStem, TakesTheLastComponentWithoutItsLastExtension) {
  struct Case {
    const char* path;
    std::optional<std::string> stem;
  };
  for (const auto& [path, stem] : {
           Case{"C:\\a\\b.wav", "b"},
           Case{"C:/a/b.wav", "b"},
           Case{"C:\\kits\\piano.c4.wav", "piano.c4"},
           Case{"kick.wav", "kick"},
           Case{"a.b.c", "a.b"},
           Case{"name.", "name"},
           Case{"noextension", ""},
           Case{"/x/.hidden", ""},
           Case{"C:\\a\\", std::nullopt},
           Case{"/a/b/", std::nullopt},
           Case{"", std::nullopt},
       }) {
    EXPECT_EQ(fileStem(path), stem) << path;
  }
}

// A separator at the very front leaves an empty parent, not the root.
TEST(ParentDir, DropsTheLastComponent) {
  struct Case {
    const char* path;
    const char* parent;
  };
  for (auto [path, parent] :
       {Case{"C:\\inst\\piano.sfz", "C:\\inst"}, Case{"/home/kit/piano.sfz", "/home/kit"},
        Case{"piano.sfz", ""}, Case{"/piano.sfz", ""}, Case{"\\piano.sfz", ""},
        Case{"C:\\a/b\\c.sfz", "C:\\a/b"}, Case{"C:\\a\\b/c.sfz", "C:\\a\\b"}, Case{"", ""}}) {
    EXPECT_EQ(parentDir(path), parent) << path;
  }
}

TEST(ProjectFileFilters, IsTheOneProjectFilter) {
  EXPECT_EQ(projectFileFilters(),
            (std::vector<FileFilter>{{"Vorped Audio Card Projects", {"vorpaudioproj"}}}));
}

}  // namespace
}  // namespace vorp
