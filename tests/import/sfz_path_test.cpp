// Resolving an SFZ sample's joined path: separators, drives, dot segments, server names and percent escapes.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "import/sample_path.h"

namespace vorp {
namespace {

// One row: the joined sample path and the path expected after resolution.
struct PathCase {
  const char* joined;
  const char* resolved;
};
class SamplePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SamplePathTest, Resolves) {
  EXPECT_EQ(resolveSamplePath(GetParam().joined), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, SamplePathTest,
    testing::Values(PathCase{"/home/me/kit/./a.wav", "/home/me/kit/a.wav"},
                    PathCase{"/home/me/kit/samples/../wav/a.wav", "/home/me/kit/wav/a.wav"},
                    PathCase{"/home/me/kit/samples\\piano\\c4.wav", "/home/me/kit/samples/piano/c4.wav"},
                    PathCase{"/kit/../../../a.wav", "/a.wav"}, PathCase{"/kit//a.wav", "/kit//a.wav"},
                    PathCase{"/kit/%2e%2E/a.wav", "/a.wav"}, PathCase{"/kit/sub/..", "/kit/"},
                    PathCase{"/kit/a%20b.wav", "/kit/a b.wav"},
                    PathCase{"/kit/Fl%C3%BCgel.wav", "/kit/Fl\xC3\xBCgel.wav"},
                    PathCase{"/kit/%25.wav", "/kit/%.wav"},
                    PathCase{"/kit/FluteA#5.wav", "/kit/FluteA#5.wav"},
                    PathCase{"/kit/what?.wav", "/kit/what?.wav"},
                    PathCase{"/kit/Piano D1.wav", "/kit/Piano D1.wav"},
                    PathCase{"//server/share/kit/a.wav", "//server/share/kit/a.wav"},
                    PathCase{"\\\\server\\share\\kit\\..\\..\\..\\a%20b.wav", "//server/a b.wav"},
                    PathCase{"//server", "//server/"}, PathCase{"///a.wav", "/a.wav"},
                    PathCase{"/home/me/kit//home/me/other/a.wav", "/home/me/kit//home/me/other/a.wav"},
                    PathCase{"kit/a.wav", "/__base__/kit/a.wav"}, PathCase{"../a.wav", "/a.wav"}));

// With a drive letter, either separator comes out as a backslash, ".." stops at the drive root,
// and a doubled backslash stays.
INSTANTIATE_TEST_SUITE_P(WindowsDrives, SamplePathTest,
                         testing::Values(PathCase{"C:\\kits\\piano/samples\\..\\wav\\a%20b.wav",
                                                  "C:\\kits\\piano\\wav\\a b.wav"},
                                         PathCase{"C:\\kits/a.wav", "C:\\kits\\a.wav"},
                                         PathCase{"d:/kits/./x/../a.wav", "d:\\kits\\a.wav"},
                                         PathCase{"C:\\kits\\..\\..\\..\\a.wav", "C:\\a.wav"},
                                         PathCase{"C:\\kits\\\\a.wav", "C:\\kits\\\\a.wav"},
                                         PathCase{"C:\\kits\\C#4.wav", "C:\\kits\\C#4.wav"}));

// Each row is a path that must throw VorpError with the whole input in its message.
class BrokenEscapeTest : public testing::TestWithParam<const char*> {};

TEST_P(BrokenEscapeTest, Fails) {
  try {
    resolveSamplePath(GetParam());
    ADD_FAILURE() << "no failure for " << GetParam();
  } catch (const VorpError& error) {
    EXPECT_EQ(error.what(), "Invalid SFZ sample path (broken percent escape): " + std::string(GetParam()));
  }
}

// Broken cases: a % without two hex digits, at the end or before non-hex characters, and escapes
// that decode to bytes which are not valid UTF-8: a lone lead, a lead before "(", FF, an encoded
// surrogate, or an escaped lead followed by raw C2 A9.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenEscapeTest,
                         testing::Values("/kit/100%.wav", "/kit/a%2", "/kit/a%zz.wav", "/kit/%C3.wav",
                                         "/kit/%C3%28.wav", "/kit/%FF.wav", "/kit/%ED%A0%80.wav",
                                         "/kit/%C3\xC2\xA9.wav"));

// Every short text over the characters that steer the resolution either resolves or fails with the escape
// message: under the sanitizers this shows that no escape or segment rule reads past the text.
TEST(SamplePathDamage, ShortTextsResolveOrFailCleanly) {
  // Ten characters, so lengths 1 to 4 give 10 + 100 + 1000 + 10000 = 11110 texts.
  const std::string alphabet = "%/\\.:C2eE\xC3";
  std::vector<std::string> texts = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const auto& text : texts)
      for (char c : alphabet) longer.push_back(text + c);
    for (const auto& text : longer) {
      try {
        // Only VorpError is caught, so any other exception fails the test; the result itself is
        // not checked.
        resolveSamplePath(text);
      } catch (const VorpError&) {
      }
    }
    // Each length is built only from the texts of the one before it.
    texts = std::move(longer);
  }
}

}  // namespace
}  // namespace vorp
