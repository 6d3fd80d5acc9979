/*
 * Formats doubles and strings as JSON text and assembles documents with JsonWriter. JsonWriter
 * keeps one Level per open container to decide where commas and line breaks go. Each value first
 * passes through beforeValue, and open and close push and pop the levels around it. value(const
 * ordered_json&) walks a parsed document and feeds these same methods.
 */
#include "base/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorp {

std::string formatJsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  char buffer[64];
  // With a format and no precision, to_chars gives the shortest digits that read back to the same
  // double, in the form d.ddde±XX.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view scientific(buffer, result.ptr - buffer);

  // Split "-d.ddde+XX" into sign, digits and the decimal exponent n (value = 0.digits x 10^n).
  bool negative = scientific.front() == '-';
  if (negative) scientific.remove_prefix(1);
  auto e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e))
    if (c != '.') digits += c;
  int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  int k = static_cast<int>(digits.size());
  // n is the count of digits before the decimal point. 44100 comes out as "4.41e+04", giving
  // digits 441, k 3 and n 5, which the first branch writes as 441 followed by 2 zeros.
  int n = exponent + 1;

  std::string out = negative ? "-" : "";
  if (k <= n && n <= 21) {
    out += digits;
    out.append(n - k, '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, n);
    out += '.';
    out += digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(-n, '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += hex[(c >> 4) & 0xF];
          out += hex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Indents by the number of levels open right now. close pops its level first, so a closing bracket
// lines up with the line that opened it.
void JsonWriter::newline() {
  if (indent_ == 0) return;
  out_ += '\n';
  out_.append(levels_.size() * indent_, ' ');
}

void JsonWriter::beforeValue() {
  // A value that follows its key stays on the key's line, so it owes no comma and no line break.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().empty) out_ += ',';
  levels_.back().empty = false;
  newline();
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  levels_.push_back({});
}

void JsonWriter::close(char bracket) {
  // An empty container gets no line break, so it stays [] or {} even when indenting.
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) newline();
  out_ += bracket;
}

JsonWriter& JsonWriter::beginObject() {
  open('{');
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}
JsonWriter& JsonWriter::beginArray() {
  open('[');
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  appendJsonString(out_, name);
  out_ += indent_ == 0 ? ":" : ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  beforeValue();
  out_ += formatJsonNumber(number);
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  beforeValue();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  beforeValue();
  appendJsonString(out_, text);
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

void JsonWriter::scalar(const nlohmann::ordered_json& json) {
  using Type = nlohmann::ordered_json::value_t;
  // Every kind of number is written through value(double) and follows formatJsonNumber's rules;
  // null and any type without a case here are written as null.
  switch (json.type()) {
    case Type::string:
      value(json.get_ref<const std::string&>());
      break;
    case Type::boolean:
      value(json.get<bool>());
      break;
    case Type::number_integer:
    case Type::number_unsigned:
    case Type::number_float:
      value(json.get<double>());
      break;
    default:
      null();
  }
}

// The containers being written are a stack of their own, so a value nested however deep cannot exhaust the
// call stack.
JsonWriter& JsonWriter::value(const nlohmann::ordered_json& json) {
  struct Open {
    const nlohmann::ordered_json* container;
    nlohmann::ordered_json::const_iterator next;
  };
  std::vector<Open> open;
  // pending is the next value to write. It is null after a container closes, when the loop only
  // has to advance the parent.
  const nlohmann::ordered_json* pending = &json;
  while (true) {
    if (pending) {
      if (pending->is_object() || pending->is_array()) {
        pending->is_object() ? beginObject() : beginArray();
        open.push_back({pending, pending->begin()});
      } else {
        scalar(*pending);
      }
    }
    if (open.empty()) return *this;
    auto& top = open.back();
    if (top.next == top.container->end()) {
      top.container->is_object() ? endObject() : endArray();
      open.pop_back();
      pending = nullptr;
      continue;
    }
    if (top.container->is_object()) key(top.next.key());
    // The iterator advances before the value is written, so when a nested container closes, its
    // parent resumes at the next member.
    pending = &*top.next++;
  }
}

std::string writeJson(const nlohmann::ordered_json& json, int indent) {
  JsonWriter writer(indent);
  writer.value(json);
  return writer.take();
}

}  // namespace vorp
