// Reading JSON text: order kept, failures as syntax errors without the parser's internal tag.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/json_reader.h"

namespace vorp {
namespace {

TEST(ParseJson, KeepsMemberOrder) {
  auto value = parseJson(R"({"b":1,"a":2})");
  EXPECT_EQ(value.begin().key(), "b");
}

TEST(ParseJson, FailsAsASyntaxErrorWithThePlainMessage) {
  try {
    parseJson("{\"ID\": ");
    FAIL();
  } catch (const JsonSyntaxError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    EXPECT_NE(message.find("parse error"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace vorp
