// The lenient UTF-8 decoding of file text.
#include "host/services/utf8_text.h"

#include <gtest/gtest.h>

namespace vorp {
namespace {

// One table row: the raw bytes handed to the decoder and the exact text it must give back for
// them.
struct DecodeCase {
  std::string bytes;
  std::string text;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, DropsTheMarkAndReplacesInvalidSequences) {
  const std::string& bytes = GetParam().bytes;
  // The string's chars are viewed in place as unsigned bytes, so zero bytes and bytes above 0x7F
  // reach decodeUtf8Lossy unchanged and the byte count comes from size(), not from a terminator.
  auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(decodeUtf8Lossy(span), GetParam().text);
}

const std::string kReplacement = "\xEF\xBF\xBD";

// The rows pin the mark being dropped once and only at the very start, valid multi-byte text kept,
// a sequence cut short by the end or by a plain byte giving one replacement, some complete but
// refused sequences giving one replacement per byte, and a zero byte kept.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    testing::Values(DecodeCase{"", ""}, DecodeCase{"plain", "plain"},
                    DecodeCase{"\xEF\xBB\xBF"
                               "abc",
                               "abc"},
                    DecodeCase{"\xEF\xBB\xBF", ""}, DecodeCase{"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
                    DecodeCase{"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
                    DecodeCase{"caf\xC3\xA9 \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xF0\x9F\x8E\xB5"},
                    DecodeCase{"a\x80z", "a" + kReplacement + "z"}, DecodeCase{"\xC3", kReplacement},
                    DecodeCase{"\xE2\x82x", kReplacement + "x"},
                    DecodeCase{"\xC0\xAF", kReplacement + kReplacement},
                    DecodeCase{"\xE0\x80\x80", kReplacement + kReplacement + kReplacement},
                    DecodeCase{"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                    DecodeCase{"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
                    DecodeCase{"\xF0\x9F\x8E", kReplacement},
                    DecodeCase{"\xFF\xFE", kReplacement + kReplacement},
                    DecodeCase{std::string("a\0b", 3), std::string("a\0b", 3)}));

// isValidUtf8 does not replace anything: a leading mark still counts as well formed, while a lone
// high byte or a sequence the lossy decoder splits into replacements makes the whole text invalid.
TEST(Utf8Validity, AcceptsOnlyWellFormedText) {
  EXPECT_TRUE(isValidUtf8("caf\xC3\xA9"));
  EXPECT_TRUE(
      isValidUtf8("\xEF\xBB\xBF"
                  "x"));
  EXPECT_FALSE(isValidUtf8("caf\xE9"));
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
}

}  // namespace
}  // namespace vorp
