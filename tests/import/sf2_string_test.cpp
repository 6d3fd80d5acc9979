// Names in SoundFont records: cut at the first zero byte and at the field's length, malformed UTF-8 replaced.
#include <gtest/gtest.h>

#include "import/sf2_string.h"

namespace vorp {
namespace {

// One table row: `bytes` is the record, `offset` and `length` pick the name field inside it,
// `text` is the UTF-8 expected back, and `what` labels the row in a failure message.
struct NameCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::size_t offset;
  std::size_t length;
  std::string text;
};
class Sf2StringTest : public testing::TestWithParam<NameCase> {};

TEST_P(Sf2StringTest, DecodesTheName) {
  const auto& c = GetParam();
  EXPECT_EQ(readSf2String(c.bytes, c.offset, c.length), c.text) << c.what;
}

// The bytes are copied through a string_view, so embedded zero bytes survive; the first case
// builds its std::string with an explicit length of 10 to keep the zero and the junk after it.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Traced cases: 26 letters with length 20 give A to T; an offset past the end gives an empty name;
// a lead byte cut off by the length, or a lead with one of two continuations, gives one U+FFFD (EF
// BF BD); an overlong C0 AF and a surrogate ED A0 80 give one replacement per byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sf2StringTest,
    testing::Values(NameCase{"up to the first zero", bytesOf(std::string("Piano\0junk", 10)), 0, 10, "Piano"},
                    NameCase{"all bytes without a zero", bytesOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0, 20,
                             "ABCDEFGHIJKLMNOPQRST"},
                    NameCase{"from an offset", bytesOf("xxStrings"), 2, 20, "Strings"},
                    NameCase{"an offset past the end", bytesOf("abc"), 5, 20, ""},
                    NameCase{"UTF-8 kept", bytesOf("Fl\xC3\xBCgel"), 0, 20, "Fl\xC3\xBCgel"},
                    NameCase{"a stray byte",
                             bytesOf("a\xFF"
                                     "b"),
                             0, 20,
                             "a\xEF\xBF\xBD"
                             "b"},
                    NameCase{"a sequence cut by the length", bytesOf("ab\xC3\xBC"), 0, 3, "ab\xEF\xBF\xBD"},
                    NameCase{"a truncated three-byte sequence is one replacement",
                             bytesOf("\xE2\x82"
                                     "x"),
                             0, 20, "\xEF\xBF\xBDx"},
                    NameCase{"an overlong form", bytesOf("\xC0\xAF"), 0, 20, "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    NameCase{"a surrogate", bytesOf("\xED\xA0\x80"), 0, 20,
                             "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));

}  // namespace
}  // namespace vorp
