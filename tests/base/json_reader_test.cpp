// Reading JSON text: order kept, the values and types a standard reader gives, failures as syntax errors with
// the reader's own text, nesting bounded, and numbers past a double's range read as infinities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/json_reader.h"
#include "support/failure_of.h"

namespace vorp {
namespace {

// Every parse in this file passes "test file" as the name of what is read, and the nesting test
// below expects that name inside its refusal message.
nlohmann::ordered_json parse(std::string_view text) {
  return parseJson(text, "test file");
}

// `depth` steps of `open`, a 0, then as many of `close`.
std::string nested(std::size_t depth, std::string_view open, std::string_view close) {
  // For example, nested(2, "[", "]") gives "[[0]]", and nested(1, "{\"a\":", "}") gives
  // "{\"a\":0}".
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += '0';
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(ParseJson, KeepsMemberOrder) {
  // The ordered value must keep "b" first even though "a" sorts before it.
  auto value = parse(R"({"b":1,"a":2})");
  EXPECT_EQ(value.begin().key(), "b");
}

TEST(ParseJson, FailsAsASyntaxErrorWithThePlainMessage) {
  try {
    // The text stops right after the colon. The error must carry the reader's plain "parse error"
    // text without the library's "[json.exception" prefix.
    parse("{\"ID\": ");
    // This is reached only if parse returns instead of throwing.
    FAIL();
  } catch (const JsonSyntaxError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    EXPECT_NE(message.find("parse error"), std::string::npos) << message;
  }
}

// The same values, of the same types, as the JSON library's own reader gives.
TEST(ParseJson, ReadsWhatAStandardReaderReads) {
  // Several of these sit at the edges of the number kinds. The unsigned 64-bit maximum is next to
  // one past it, and the signed 64-bit minimum is next to one below it. There are also a subnormal
  // and the largest double, a duplicated key, and three leading bytes ahead of an object. The
  // library's own reader decides the expected result for each.
  const char* texts[] = {
      "0",
      "-0",
      " \t\r\n42 \n",
      "-17",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "0.5",
      "-1.25e-3",
      "1E+2",
      "2.5e-320",
      "1.7976931348623157e308",
      "true",
      "false",
      "null",
      R"("")",
      R"("plain \"quoted\" \\ \/ \b\f\n\r\t")",
      R"("\u00e9\u20AC\ud83c\udfb9 \u0000 end")",
      "\"Fl\xC3\xBCgel \xF0\x9F\x8E\xB9\"",
      "[]",
      "{}",
      "[1, [2, [3, {}]], {\"a\": []}]",
      R"({"z": 1, "a": {"y": [true, null], "b": "x"}, "m": -0.0})",
      R"({"a": 1, "b": 2, "a": 3})",
      "\xEF\xBB\xBF{\"bom\": 1}",
  };
  for (const char* text : texts) {
    auto expected = nlohmann::ordered_json::parse(text);
    auto value = parse(text);
    // Equality alone can pass a float against an integer of the same value, or 0.0 against -0.0.
    // The dump and type checks catch those differences.
    EXPECT_EQ(value, expected) << text;
    EXPECT_EQ(value.dump(), expected.dump()) << text;
    EXPECT_EQ(value.type(), expected.type()) << text;
  }
}

TEST(ParseJson, ReadsIntoAnUnorderedValueToo) {
  // An unordered nlohmann::json keeps its members in a sorted map, so the member order in the text
  // does not matter to this comparison.
  auto value = parseJson<nlohmann::json>(R"({"b": [1, "x"], "a": {"c": null}})", "message");
  EXPECT_EQ(value, nlohmann::json::parse(R"({"a": {"c": null}, "b": [1, "x"]})"));
}

TEST(ParseJson, RefusesTextThatIsNotJsonWithWhereAndWhat) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "parse error at line 1, column 1: unexpected end of input"},
      {"   ", "parse error at line 1, column 4: unexpected end of input"},
      {"{\"ID\": ", "parse error at line 1, column 8: unexpected end of input"},
      {"[1, 2", "parse error at line 1, column 6: unexpected end of input"},
      {"{\n  \"a\": 1\n  \"b\": 2\n}", "parse error at line 3, column 3: expected ',' or '}' but found '\"'"},
      {"[1 2]", "parse error at line 1, column 4: expected ',' or ']' but found '2'"},
      {"[1,]", "parse error at line 1, column 4: unexpected ']'"},
      {"[,1]", "parse error at line 1, column 2: unexpected ','"},
      {"{,}", "parse error at line 1, column 2: expected a member name but found ','"},
      {"{\"a\" 1}", "parse error at line 1, column 6: expected ':' but found '1'"},
      {"{\"a\":1,}", "parse error at line 1, column 8: expected a member name but found '}'"},
      {"{1: 2}", "parse error at line 1, column 2: expected a member name but found '1'"},
      {"1 2", "parse error at line 1, column 3: unexpected '2' after the value"},
      {"{} x", "parse error at line 1, column 4: unexpected 'x' after the value"},
      {"tru", "parse error at line 1, column 1: invalid literal"},
      {"nul", "parse error at line 1, column 1: invalid literal"},
      {"True", "parse error at line 1, column 1: unexpected 'T'"},
      {"'a'", "parse error at line 1, column 1: unexpected '''"},
      {"\x01", "parse error at line 1, column 1: unexpected byte 0x01"},
      {"01", "parse error at line 1, column 2: unexpected '1' after the value"},
      {"-", "parse error at line 1, column 2: invalid number"},
      {"-a", "parse error at line 1, column 2: invalid number"},
      {"1.", "parse error at line 1, column 3: invalid number"},
      {".5", "parse error at line 1, column 1: unexpected '.'"},
      {"1e", "parse error at line 1, column 3: invalid number"},
      {"1e+", "parse error at line 1, column 4: invalid number"},
      {"+1", "parse error at line 1, column 1: unexpected '+'"},
      {"NaN", "parse error at line 1, column 1: unexpected 'N'"},
      {"\"abc", "parse error at line 1, column 5: unexpected end of input in a string"},
      {"\"a\nb\"", "parse error at line 1, column 3: control character byte 0x0A in a string"},
      {"\"a\\x\"", "parse error at line 1, column 4: invalid escape \\x in a string"},
      {"\"a\\", "parse error at line 1, column 4: unexpected end of input in a string"},
      {"\"\\u12\"", "parse error at line 1, column 6: invalid \\u escape in a string"},
      {"\"\\u12g4\"", "parse error at line 1, column 6: invalid \\u escape in a string"},
      {"\"\\udc00\"", "parse error at line 1, column 8: unpaired surrogate in a string"},
      {"\"\\ud800\"", "parse error at line 1, column 8: unpaired surrogate in a string"},
      {"\"\\ud800\\u0041\"", "parse error at line 1, column 14: unpaired surrogate in a string"},
      {"\"\xFF\"", "parse error at line 1, column 2: ill-formed UTF-8 in a string"},
      {"\"\xC0\xAF\"", "parse error at line 1, column 2: ill-formed UTF-8 in a string"},
      {"\"\xED\xA0\x80\"", "parse error at line 1, column 2: ill-formed UTF-8 in a string"},
      {"\"\xE2\x82\"", "parse error at line 1, column 2: ill-formed UTF-8 in a string"},
      {"\xEF\xBB\xBF", "parse error at line 1, column 4: unexpected end of input"},
  };
  for (const auto& c : cases) {
    try {
      parse(c.text);
      // ADD_FAILURE does not return from the test the way FAIL does, so one case that wrongly
      // parses still lets the rest run.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const JsonSyntaxError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.text;
    }
  }
}

TEST(ParseJson, BoundsTheNesting) {
  // The test builds this message from the name passed by parse above.
  const std::string refused = "Invalid test file: nested deeper than 512 levels";
  struct Step {
    const char* open;
    const char* close;
    std::size_t levels;
  } steps[] = {{"[", "]", 1}, {"{\"a\":", "}", 1}, {"[{\"k\":", "}]", 2}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.open);
    // For example, with the 512 of the message, the third step may repeat 256 times (512
    // containers), and 257 repeats are refused.
    std::size_t deepest = maxJsonDepth / step.levels;
    EXPECT_NO_THROW(parse(nested(deepest, step.open, step.close)));
    EXPECT_EQ(errorMessageOf([&] { parse(nested(deepest + 1, step.open, step.close)); }), refused);
  }
  // Far deeper input is refused as soon as the bound is passed: the rest of it is never read.
  EXPECT_EQ(errorMessageOf([&] { parse(std::string(1'000'000, '[')); }), refused);
  // A deep document that is also broken: whichever comes first in the text is the failure.
  EXPECT_THROW(parse("[x" + std::string(1'000, '[')), JsonSyntaxError);
  // Siblings do not add up: only the containers open at one time count.
  std::string wide = "[";
  // This opens 100,000 containers in all, but at most 101 at once: the outer array plus one chain
  // of 100.
  for (int i = 0; i < 1000; ++i) wide += nested(100, "[", "]") + ",";
  wide += "0]";
  // The count is the 1,000 nested arrays plus the trailing 0.
  EXPECT_EQ(parse(wide).size(), 1001u);
}

// Values beyond the largest double become signed infinities, and values below the smallest
// subnormal become zeros. The signbit check is needed because -0.0 == 0.0.
TEST(ParseJson, NumbersPastTheRangeOfADoubleAreInfinities) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1e400", inf},
      {"2e308", inf},
      {"-2e308", -inf},
      {"1.7976931348623159e308", inf},
      {"0.0000001e316", inf},
      {"123456789e99999999999999999999", inf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"100000e-330", 0.0},
      {"1e-99999999999999999999", 0.0},
      {"12345678901234567890123", 1.2345678901234568e22},
  };
  for (const auto& c : cases) {
    auto value = parse(c.text);
    ASSERT_TRUE(value.is_number_float()) << c.text;
    EXPECT_EQ(value.get<double>(), c.value) << c.text;
    EXPECT_EQ(std::signbit(value.get<double>()), std::signbit(c.value)) << c.text;
  }
  // Infinite values inside a document must not stop the other members from being read.
  auto document = parse(R"({"CardPath": "/a", "big": [1e400, -1e400]})");
  EXPECT_EQ(document["CardPath"], "/a");
  EXPECT_EQ(document["big"][1].get<double>(), -inf);
}

}  // namespace
}  // namespace vorp
