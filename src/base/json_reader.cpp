/*
 * Parses JSON text into an nlohmann value with one loop and an explicit stack of open containers,
 * so deep input never grows the call stack. parse alternates two steps: readValue fills the
 * current slot and may open a container there, and nextSlot consumes commas and closing brackets
 * and creates the next slot inside the innermost open container. Every reader method shares the
 * position at_, which always points at the next unread byte. Every failure goes through fail,
 * which turns that position into a line and column.
 */
#include "base/json_reader.h"

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_number.h"
#include "base/utf8_sequence.h"

namespace vorp {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes a code point into one to four UTF-8 bytes, chosen by its range; 0xE9, for example, gives
// 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t code) {
  auto byte = [&](std::uint32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | code >> 6);
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | code >> 12);
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | code >> 18);
    byte(0x80 | (code >> 12 & 0x3F));
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The whole document is read with one loop: the containers still open are a stack of their own, never the
// call stack, and a value goes straight into the slot its container made for it.
template <typename Json>
class Parser {
 public:
  Parser(std::string_view text, std::string_view kind) : text_(text), kind_(kind) {}

  Json parse() {
    // A leading byte-order mark is no part of the document.
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    Json root;
    Json* slot = &root;
    while (true) {
      // Each turn fills one slot. The loop ends when nextSlot finds no container open, that is,
      // when the root value is complete.
      readValue(*slot);
      slot = nextSlot();
      if (!slot) break;
    }
    skipBlanks();
    // Only blanks may follow the root value, so "1 2" fails here.
    if (at_ < text_.size()) fail("unexpected " + described(text_[at_]) + " after the value");
    return root;
  }

 private:
  // A scalar goes into the slot; a container is opened there, and closed at once when it is empty.
  void readValue(Json& slot) {
    skipBlanks();
    if (at_ == text_.size()) fail("unexpected end of input");
    char c = text_[at_];
    if (c == '{' || c == '[') {
      // The check comes before the push, so up to maxJsonDepth containers can be open at once and
      // the next one is refused.
      if (open_.size() == maxJsonDepth)
        throw VorpError("Invalid " + std::string(kind_) + ": nested deeper than " +
                        std::to_string(maxJsonDepth) + " levels");
      ++at_;
      slot = c == '{' ? Json::object() : Json::array();
      // The pointer stays valid while the container is open, because only the innermost open
      // container gets new elements, and it gets them only after each open child has been closed
      // and popped.
      open_.push_back(&slot);
      skipBlanks();
      // An empty container must be closed here, because nextSlot takes an empty container for one
      // just opened and would try to read a first value at the closing bracket.
      if (at_ < text_.size() && text_[at_] == (c == '{' ? '}' : ']')) {
        ++at_;
        open_.pop_back();
      }
    } else if (c == '"') {
      slot = readString();
    } else if (c == '-' || isDigit(c)) {
      // jsonNumberValue decides the kind: a whole number that fits 64 bits becomes a signed or
      // unsigned integer, while 1.5 or 1e400 becomes a double.
      std::visit([&](auto value) { slot = value; }, jsonNumberValue(readNumberToken()));
    } else if (c == 't') {
      readLiteral("true");
      slot = true;
    } else if (c == 'f') {
      readLiteral("false");
      slot = false;
    } else if (c == 'n') {
      readLiteral("null");
      slot = nullptr;
    } else {
      fail("unexpected " + described(c));
    }
  }

  // After a value: closes every container that ends here and answers the slot of the next member or element,
  // or none when the document's value is complete. A container that just opened is still empty here.
  Json* nextSlot() {
    while (!open_.empty()) {
      Json& container = *open_.back();
      const char close = container.is_object() ? '}' : ']';
      skipBlanks();
      if (at_ == text_.size()) fail("unexpected end of input");
      char c = text_[at_];
      // A nonempty container already holds a value, so a comma or its closing bracket must come
      // next. An empty one has just opened and expects its first member or element with no comma.
      if (!container.empty()) {
        if (c == close) {
          ++at_;
          open_.pop_back();
          // Closing one container exposes its parent, which then needs its own comma or bracket;
          // at the end of "[[1]]" the loop closes both arrays.
          continue;
        }
        if (c != ',') fail(std::string("expected ',' or '") + close + "' but found " + described(c));
        ++at_;
        // After a comma a value is required, so "[1,]" fails in the next readValue, on the ']'.
        skipBlanks();
      }
      // The member is created before its value is read, and readValue then overwrites it. A name
      // already present reuses its existing member.
      if (container.is_object()) return &container[readKey()];
      container.push_back(nullptr);
      return &container.back();
    }
    return nullptr;
  }

  std::string readKey() {
    if (at_ == text_.size()) fail("unexpected end of input");
    if (text_[at_] != '"') fail("expected a member name but found " + described(text_[at_]));
    std::string key = readString();
    skipBlanks();
    if (at_ == text_.size()) fail("unexpected end of input");
    if (text_[at_] != ':') fail("expected ':' but found " + described(text_[at_]));
    ++at_;
    return key;
  }

  std::string readString() {
    ++at_;  // the opening quote
    std::string out;
    std::size_t run = at_;  // start of the bytes not yet copied
    while (true) {
      if (at_ == text_.size()) fail("unexpected end of input in a string");
      auto byte = static_cast<std::uint8_t>(text_[at_]);
      if (byte == '"' || byte == '\\') {
        // Unescaped bytes are copied in one append per run, not one by one; only an escape or the
        // closing quote ends a run.
        out.append(text_, run, at_ - run);
        ++at_;
        if (byte == '"') return out;
        readEscape(out);
        run = at_;
      } else if (byte < 0x20) {
        fail("control character " + described(text_[at_]) + " in a string");
      } else if (byte < 0x80) {
        ++at_;
      } else {
        // A non-ASCII byte must start a well-formed UTF-8 sequence. The code treats a length of 0
        // as ill-formed and otherwise skips the whole sequence.
        std::size_t maximal = 0;
        auto rest = std::span(reinterpret_cast<const std::uint8_t*>(text_.data()) + at_, text_.size() - at_);
        std::size_t length = utf8SequenceLength(rest, maximal);
        if (length == 0) fail("ill-formed UTF-8 in a string");
        at_ += length;
      }
    }
  }

  // After the backslash.
  void readEscape(std::string& out) {
    if (at_ == text_.size()) fail("unexpected end of input in a string");
    char c = text_[at_++];
    switch (c) {
      case '"':
        out += '"';
        return;
      case '\\':
        out += '\\';
        return;
      case '/':
        out += '/';
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        // Steps back so that the reported column points at the bad letter after the backslash.
        --at_;
        fail("invalid escape \\" + std::string(1, c) + " in a string");
    }
    std::uint32_t code = readHex4();
    if (code >= 0xDC00 && code <= 0xDFFF) fail("unpaired surrogate in a string");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (!text_.substr(at_).starts_with("\\u")) fail("unpaired surrogate in a string");
      at_ += 2;
      std::uint32_t low = readHex4();
      if (low < 0xDC00 || low > 0xDFFF) fail("unpaired surrogate in a string");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
  }

  std::uint32_t readHex4() {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      // Running out of text counts as a bad digit, so a truncated escape fails here instead of
      // reading past the end.
      int digit = at_ < text_.size() ? hexValue(text_[at_]) : -1;
      if (digit < 0) fail("invalid \\u escape in a string");
      code = code << 4 | static_cast<std::uint32_t>(digit);
      ++at_;
    }
    return code;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  std::string_view readNumberToken() {
    std::size_t begin = at_;
    auto digits = [&] {
      std::size_t first = at_;
      while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
      // Runs after the sign or first digit, after '.' and after the exponent mark, and each needs
      // at least one digit, so "-", "1." and "1e" all fail.
      if (at_ == first) fail("invalid number");
    };
    auto next = [&](char c) { return at_ < text_.size() && text_[at_] == c; };
    if (next('-')) ++at_;
    // A leading 0 takes no further digits, so "012" ends its token after the 0 and the rest fails
    // in the caller.
    if (next('0')) {
      ++at_;
    } else {
      digits();
    }
    if (next('.')) {
      ++at_;
      digits();
    }
    if (next('e') || next('E')) {
      ++at_;
      if (next('+') || next('-')) ++at_;
      digits();
    }
    return text_.substr(begin, at_ - begin);
  }

  void readLiteral(std::string_view word) {
    // Only the word itself is checked; letters after it, as in "truex", fail later as an
    // unexpected byte.
    if (!text_.substr(at_).starts_with(word)) fail("invalid literal");
    at_ += word.size();
  }

  void skipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  static std::string described(char c) {
    auto byte = static_cast<std::uint8_t>(c);
    // Printable ASCII is shown quoted. Any other byte is shown as two uppercase hex digits, so a
    // newline appears as byte 0x0A.
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0xF];
  }

  // Line and column (both from 1) of the current position, counted only when the text fails.
  [[noreturn]] void fail(const std::string& what) const {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    throw JsonSyntaxError("parse error at line " + std::to_string(line) + ", column " +
                          std::to_string(at_ - lineStart + 1) + ": " + what);
  }

  std::string_view text_;
  std::string_view kind_;
  std::size_t at_ = 0;
  std::vector<Json*> open_;
};

}  // namespace

template <typename Json>
Json parseJson(std::string_view text, std::string_view kind) {
  return Parser<Json>(text, kind).parse();
}

// Both value types are instantiated here, so the template body can stay in this file.
template nlohmann::ordered_json parseJson<nlohmann::ordered_json>(std::string_view, std::string_view);
template nlohmann::json parseJson<nlohmann::json>(std::string_view, std::string_view);

}  // namespace vorp
