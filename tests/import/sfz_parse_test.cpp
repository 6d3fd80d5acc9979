// The SFZ steps that work on text: include lines, comments, tokens, region records, lovel ranks, the choice.
#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "import/sfz_choice.h"
#include "import/sfz_region.h"
#include "import/sfz_text.h"
#include "import/sfz_tokens.h"

namespace vorp {
namespace {

// The line is split at single spaces and the second piece is taken; a trailing carriage return
// does not reach the name.
TEST(SfzIncludeName, TakesTheSecondPieceWithoutItsQuotes) {
  EXPECT_EQ(sfzIncludeName("#include \"common.sfz\""), "common.sfz");
  EXPECT_EQ(sfzIncludeName("#include \"sub/strings.sfz\"\r"), "sub/strings.sfz");
  EXPECT_EQ(sfzIncludeName("#include \"a.sfz\" // more"), "a.sfz");
  // Two blanks give an empty second piece; a blank inside the quotes cuts the name.
  EXPECT_EQ(sfzIncludeName("#include  \"a.sfz\""), "");
  // The piece "my loses its first and last character, not only quote marks, which leaves m; the
  // last case shows the cut counts characters, so a whole two-byte é goes at each end and x is
  // left.
  EXPECT_EQ(sfzIncludeName("#include \"my kit.sfz\""), "m");
  // A tab is no separator, so the line stays one piece and there is no name, as for a bare
  // #include.
  EXPECT_EQ(sfzIncludeName("#include\t\"a.sfz\""), std::nullopt);
  EXPECT_EQ(sfzIncludeName("#include"), std::nullopt);
  EXPECT_EQ(sfzIncludeName("#include \xC3\xA9x\xC3\xA9"), "x");
}

// One row: the SFZ text before comment removal and the text expected after it.
struct CommentCase {
  const char* text;
  const char* expected;
};
class SfzCommentTest : public testing::TestWithParam<CommentCase> {};

TEST_P(SfzCommentTest, RemovesComments) {
  EXPECT_EQ(removeSfzComments(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SfzCommentTest,
                         testing::Values(CommentCase{"a // line\nb", "a \nb"},
                                         CommentCase{"a/* block */b", "ab"},
                                         CommentCase{"a /* across\nlines */ b", "a  b"},
                                         CommentCase{"a /* one */ b /* two */ c", "a  b  c"},
                                         CommentCase{"a /* unterminated\nb", "a /* unterminated\nb"},
                                         CommentCase{"a /* // inside */ b // x\r\nc", "a  b \r\nc"},
                                         CommentCase{"// only", ""}, CommentCase{"a/*/b", "a/*/b"},
                                         CommentCase{"<region>/**/sample=x.wav", "<region>sample=x.wav"}));

// Blanks, tabs, CR and LF all separate tokens, and runs of them give no empty tokens.
TEST(SfzTokens, SplitsAtWhiteSpace) {
  EXPECT_EQ(tokenizeSfz("  <region> lokey=c4\n\thikey=d4\r\n"),
            (std::vector<std::string>{"<region>", "lokey=c4", "hikey=d4"}));
  EXPECT_TRUE(tokenizeSfz(" \n\t ").empty());
}

// A sample value may hold blanks and tabs; it ends at a newline, before a following token that has
// an = or is a header, and loses its trailing blanks. "sample=\nb.wav" gives an empty value and a
// separate token.
TEST(SfzTokens, ASampleValueRunsToTheLineEndOrTheNextOpcode) {
  EXPECT_EQ(tokenizeSfz("<region> sample=Piano D1.wav  \nhikey=60"),
            (std::vector<std::string>{"<region>", "sample=Piano D1.wav", "hikey=60"}));
  EXPECT_EQ(tokenizeSfz("sample=My Kit\\Snare 2.wav lokey=c4 hikey=c5"),
            (std::vector<std::string>{"sample=My Kit\\Snare 2.wav", "lokey=c4", "hikey=c5"}));
  EXPECT_EQ(tokenizeSfz("sample=a b.wav <region> sample=c.wav"),
            (std::vector<std::string>{"sample=a b.wav", "<region>", "sample=c.wav"}));
  EXPECT_EQ(tokenizeSfz("sample=\nb.wav"), (std::vector<std::string>{"sample=", "b.wav"}));
  EXPECT_EQ(tokenizeSfz("sample=a\tb.wav"), (std::vector<std::string>{"sample=a\tb.wav"}));
}

// c4 is 60 and C#4 is 61; a note name without an octave gives NaN rather than nullopt, while an
// empty text, a minus sign or an unknown letter such as h give nullopt.
TEST(SfzKeyValue, DigitsAreAKeyNumberAndAnythingElseANoteName) {
  EXPECT_EQ(sfzKeyValue("60"), 60);
  EXPECT_EQ(sfzKeyValue("007"), 7);
  EXPECT_EQ(sfzKeyValue("c4"), 60);
  EXPECT_EQ(sfzKeyValue("C#4"), 61);
  EXPECT_TRUE(std::isnan(sfzKeyValue("c#").value()));
  EXPECT_EQ(sfzKeyValue(""), std::nullopt);
  EXPECT_EQ(sfzKeyValue("-1"), std::nullopt);
  EXPECT_EQ(sfzKeyValue("h4"), std::nullopt);
}

// Turns a string_view into tokens for the region parsers.
std::vector<std::string> tokens(std::string_view text) {
  return tokenizeSfz(text);
}

// Key opcodes become numbers (c3 = 48, c4 = 60) and the others stay text; the record ends at
// <group>, so the hikey=c8 after it does not replace 72.
TEST(SfzRegion, ReadsTheSevenOpcodesUpToTheNextHeader) {
  auto t = tokens(
      "lokey=c3 hikey=72 pitch_keycenter=c4 lovel=1 hivel=127 loop_mode=one_shot sample=a.wav "
      "volume=-3 <group> hikey=c8");
  auto region = parseSfzRegion(t);
  EXPECT_EQ(region.lokey, 48);
  EXPECT_EQ(region.hikey, 72);
  EXPECT_EQ(region.pitchKeycenter, 60);
  EXPECT_EQ(region.lovel, "1");
  EXPECT_EQ(region.hivel, "127");
  EXPECT_EQ(region.loopMode, "one_shot");
  EXPECT_EQ(region.sample, "a.wav");
}

// The token "lovel" without an = clears the earlier lovel to nullopt, "hikey=" gives nullopt
// instead of failing, empty tokens are skipped, and sample keeps "a=b.wav" whole while lovel stops
// at the second =.
TEST(SfzRegion, LaterOpcodesReplaceEarlierOnesAndValuesEndAtTheSecondEquals) {
  std::vector<std::string> t = {"", "lovel=1", "lovel=5=6", "sample=a=b.wav", "hikey=", "lovel"};
  auto region = parseSfzRegion(t);
  EXPECT_EQ(region.lovel, std::nullopt);
  EXPECT_EQ(region.sample, "a=b.wav");
  EXPECT_EQ(region.hikey, std::nullopt);
  // Alone, lovel=5=6 gives "5", which shows the nullopt above comes from the later bare token.
  std::vector<std::string> u = {"lovel=5=6"};
  EXPECT_EQ(parseSfzRegion(u).lovel, "5");
}

// A bare key opcode, without any =, throws VorpError naming the opcode; "hikey=" does not.
TEST(SfzRegion, AKeyOpcodeWithoutAValueFails) {
  for (std::string name : {"lokey", "hikey", "pitch_keycenter"}) {
    std::vector<std::string> t = {name};
    try {
      parseSfzRegion(t);
      ADD_FAILURE() << name;
    } catch (const VorpError& error) {
      EXPECT_EQ(error.what(), "Invalid SFZ file (" + name + " without a value)");
    }
  }
}

// Only a token that is exactly <region> starts a record, and each record ends at the next header;
// the glued <region>sample=x.wav and the <group> settings before it form no region, so the first
// region has no sample.
TEST(SfzRegion, OnlyExactRegionHeadersStartRegions) {
  auto regions =
      parseSfzRegions(tokens("<group> hikey=10 <region>sample=x.wav <region> hikey=20 <control> "
                             "<region> hikey=30"));
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].hikey, 20);
  EXPECT_EQ(regions[0].sample, std::nullopt);
  EXPECT_EQ(regions[1].hikey, 30);
}

// One row: an optional lovel text and the rank expected from it.
struct LovelCase {
  std::optional<std::string> lovel;
  std::optional<double> rank;
};
class SfzLovelTest : public testing::TestWithParam<LovelCase> {};

TEST_P(SfzLovelTest, ReadsTheLeadingInteger) {
  EXPECT_EQ(sfzLovelRank(GetParam().lovel), GetParam().rank);
}

// The rank is the leading integer with an optional sign and 0x or 0X hex prefix; 1.9 is cut to 1,
// and text without digits, "0xg" included, gives no rank.
INSTANTIATE_TEST_SUITE_P(Cases, SfzLovelTest,
                         testing::Values(LovelCase{"64", 64}, LovelCase{"12abc", 12}, LovelCase{"-5", -5},
                                         LovelCase{"+7", 7}, LovelCase{"0x1F", 31}, LovelCase{"0X10", 16},
                                         LovelCase{"-0x10", -16}, LovelCase{"0xg", std::nullopt},
                                         LovelCase{"1.9", 1}, LovelCase{"abc", std::nullopt},
                                         LovelCase{"", std::nullopt}, LovelCase{std::nullopt, std::nullopt}));

// Builds a region with only the three fields the choice reads.
SfzRegion region(std::optional<double> keycenter, std::optional<std::string> lovel, std::string sample) {
  SfzRegion r;
  r.pitchKeycenter = keycenter;
  r.lovel = std::move(lovel);
  r.sample = std::move(sample);
  return r;
}

// A region without a sample shows as "-".
std::vector<std::string> samplesOf(const std::vector<SfzRegion>& regions) {
  std::vector<std::string> out;
  for (const auto& r : regions) out.push_back(r.sample.value_or("-"));
  return out;
}

// Within one keycenter the highest rank wins, and the later region on a tie; a lovel that gives no
// rank, absent or not a number, outranks every number, so the unranked "x" beats the earlier
// unranked region and 127.
TEST(SfzChoice, TheHighestLovelWinsAndTheLaterOnATie) {
  EXPECT_EQ(samplesOf(chooseSfzRegions({region(60, "1", "a"), region(60, "64", "b")})),
            std::vector<std::string>{"b"});
  EXPECT_EQ(samplesOf(chooseSfzRegions({region(60, "64", "b"), region(60, "1", "a")})),
            std::vector<std::string>{"b"});
  EXPECT_EQ(samplesOf(chooseSfzRegions({region(60, "5", "a"), region(60, "5", "b")})),
            std::vector<std::string>{"b"});
  EXPECT_EQ(samplesOf(chooseSfzRegions(
                {region(60, std::nullopt, "a"), region(60, "127", "b"), region(60, "x", "c")})),
            std::vector<std::string>{"c"});
  EXPECT_EQ(samplesOf(chooseSfzRegions({region(60, std::nullopt, "a"), region(60, "127", "b")})),
            std::vector<std::string>{"a"});
}

// Groups come in ascending keycenter order; all NaN keycenters form one group after the numbers,
// where rank 2 picks nan2, and regions without a keycenter come last.
TEST(SfzChoice, GroupsComeInKeyOrderThenNaNThenNoKey) {
  double nan = std::nan("");
  auto chosen =
      chooseSfzRegions({region(std::nullopt, "1", "none"), region(nan, "1", "nan1"), region(72, "1", "c5"),
                        region(nan, "2", "nan2"), region(48, "1", "c3"), region(72, "9", "c5b")});
  EXPECT_EQ(samplesOf(chosen), (std::vector<std::string>{"c3", "c5b", "nan2", "none"}));
}

}  // namespace
}  // namespace vorp
