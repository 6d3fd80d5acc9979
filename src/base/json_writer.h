// Writes JSON text with the layout of the program's files: an indent of N blanks per level (0 for compact),
// numbers as a JavaScript engine prints them, strings with the standard escapes. nlohmann-json only reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorp {

// Numbers as JavaScript prints them: the shortest text that reads back to the same double; 44100, 0.5, 1e+21,
// 1e-7; -0 as 0; NaN and the infinities as null.
std::string formatJsonNumber(double value);

// A string as a JSON literal, quotes included.
void appendJsonString(std::string& out, std::string_view text);

// A streaming writer. Members and elements go one per line when indenting; empty containers stay [] and {}.
class JsonWriter {
 public:
  explicit JsonWriter(int indent = 0) : indent_(indent) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& value(double number);
  JsonWriter& value(int number) { return value(static_cast<double>(number)); }
  JsonWriter& value(std::int64_t number) { return value(static_cast<double>(number)); }
  JsonWriter& value(std::size_t number) { return value(static_cast<double>(number)); }
  JsonWriter& value(bool flag);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
  JsonWriter& null();
  // A parsed value, written with this writer's layout; objects keep their members' order. Nesting of any
  // depth is written without recursion.
  JsonWriter& value(const nlohmann::ordered_json& json);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void scalar(const nlohmann::ordered_json& json);
  void beforeValue();
  void open(char bracket);
  void close(char bracket);
  void newline();

  struct Level {
    bool empty = true;
  };
  int indent_;
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// A whole parsed document as text.
std::string writeJson(const nlohmann::ordered_json& json, int indent);

}  // namespace vorp
