// Number, string and layout rules of the JSON writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json_writer.h"

namespace vorp {
namespace {

TEST(FormatJsonNumber, PrintsAsJavaScriptDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {44100, "44100"},
      {22050.5, "22050.5"},
      {0.5, "0.5"},
      {-0.0, "0"},
      {0, "0"},
      {-3, "-3"},
      {1e21, "1e+21"},
      {999999999999999900000.0, "999999999999999900000"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1.5e21, "1.5e+21"},
      {1e-6, "0.000001"},
      {1.5e-6, "0.0000015"},
      {1e-7, "1e-7"},
      {1.25e-7, "1.25e-7"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.171875, "1.171875"},
      {65535, "65535"},
      {-1e-7, "-1e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatJsonNumber(c.value), c.text) << c.text;
}

TEST(AppendJsonString, EscapesQuotesBackslashesAndControls) {
  std::string out;
  // The input mixes the characters that need escaping with ones that do not.
  appendJsonString(out, "C:\\a \"b\"/\b\t\n\f\r\x1f\x01 \xc3\xa9");
  EXPECT_EQ(out, "\"C:\\\\a \\\"b\\\"/\\b\\t\\n\\f\\r\\u001f\\u0001 \xc3\xa9\"");
}

TEST(JsonWriter, PrettyLayoutWithEmptyContainers) {
  // The constructor argument is the indent width. Each nesting level adds two spaces, so items of
  // "list" sit four deep.
  JsonWriter writer(2);
  writer.beginObject()
      .key("ID")
      .value(1234)
      .key("list")
      .beginArray()
      .value(1)
      .beginObject()
      .endObject()
      .beginArray()
      .endArray()
      .endArray()
      .key("flag")
      .value(true)
      .key("none")
      .null()
      .endObject();
  // Empty containers are printed as {} and [] with no line break inside. Members are joined by
  // ",\n", and a colon is followed by one space.
  EXPECT_EQ(writer.text(),
            "{\n  \"ID\": 1234,\n  \"list\": [\n    1,\n    {},\n    []\n  ],\n  \"flag\": true,\n"
            "  \"none\": null\n}");
}

TEST(JsonWriter, CompactLayout) {
  // Without an indent width the writer emits no spaces or line breaks at all.
  JsonWriter writer;
  writer.beginObject().key("a").beginArray().value(1).value("x").endArray().key("b").value(0.5).endObject();
  EXPECT_EQ(writer.text(), R"({"a":[1,"x"],"b":0.5})");
}

TEST(WriteJson, KeepsTheOrderOfParsedMembers) {
  auto parsed = nlohmann::ordered_json::parse(R"({"zone":3,"type":"sf2","velocity":127,"list":[]})");
  // The second argument is the indent width, and 0 gives the compact form. Members come out in
  // parsed order, not sorted.
  EXPECT_EQ(writeJson(parsed, 0), R"({"zone":3,"type":"sf2","velocity":127,"list":[]})");
  EXPECT_EQ(writeJson(parsed, 4),
            "{\n    \"zone\": 3,\n    \"type\": \"sf2\",\n    \"velocity\": 127,\n    \"list\": []\n}");
}

TEST(WriteJson, WritesAnyDepthWithoutRecursion) {
  // Built in code, since the reader refuses such depth: a recursive writer would exhaust the stack here.
  constexpr std::size_t pairs = 100'000;
  nlohmann::ordered_json value = nlohmann::ordered_json::array();
  auto* inner = &value;
  for (std::size_t i = 0; i < pairs; ++i) {
    inner->push_back(nlohmann::ordered_json::object());
    auto& object = inner->back();
    object["k"] = nlohmann::ordered_json::array();
    // inner moves down to the newest array. Later push_back calls only ever grow that innermost
    // array, so no earlier pointer into a parent is invalidated.
    inner = &object["k"];
  }
  std::string expected = "[";
  for (std::size_t i = 0; i < pairs; ++i) expected += "{\"k\":[";
  for (std::size_t i = 0; i < pairs; ++i) expected += "]}";
  expected += "]";
  // EXPECT_TRUE on == avoids printing two strings of about a million characters if they differ.
  EXPECT_TRUE(writeJson(value, 0) == expected);
}

TEST(WriteJson, WritesScalarsAndNestingInPlace) {
  auto parsed = nlohmann::ordered_json::parse(R"([true, false, null, "s", -2, 18446744073709551615, 0.25,
                                                   {"a": [[], {}], "b": {"c": [1]}}, [[["deep"]]]])");
  EXPECT_EQ(writeJson(parsed, 0),
            R"([true,false,null,"s",-2,18446744073709552000,0.25,{"a":[[],{}],"b":{"c":[1]}},[[["deep"]]]])");
  // A top-level scalar or empty object gets no indentation or line breaks even with a width of 2.
  EXPECT_EQ(writeJson(nlohmann::ordered_json(7), 2), "7");
  EXPECT_EQ(writeJson(nlohmann::ordered_json::object(), 2), "{}");
}

}  // namespace
}  // namespace vorp
