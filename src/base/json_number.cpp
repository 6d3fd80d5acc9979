#include "base/json_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorp {
namespace {

// A number the conversion found out of range is either beyond the largest double or below the smallest one:
// which, shows the decimal exponent of its first significant digit.
double outOfRange(std::string_view token) {
  bool negative = token.front() == '-';
  if (negative) token.remove_prefix(1);
  auto exponentMark = token.find_first_of("eE");
  auto mantissa = token.substr(0, exponentMark);
  auto point = std::min(mantissa.find('.'), mantissa.size());
  auto first = mantissa.find_first_of("123456789");
  // The digit's place: 0 for units, 1 for tens, -1 for tenths.
  std::int64_t place = first < point ? static_cast<std::int64_t>(point - first - 1)
                                     : -static_cast<std::int64_t>(first - point);
  std::int64_t exponent = 0;
  if (exponentMark != std::string_view::npos) {
    auto digits = token.substr(exponentMark + 1);
    bool down = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    // Far past any double's range; saturating keeps the sum from overflowing.
    constexpr std::int64_t saturated = 1'000'000'000;
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), saturated);
    if (down) exponent = -exponent;
  }
  double magnitude = place + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

JsonNumber jsonNumberValue(std::string_view token) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  if (token.find_first_of(".eE") == std::string_view::npos) {
    if (token.front() == '-') {
      std::int64_t value = 0;
      if (std::from_chars(begin, end, value).ec == std::errc()) return value;
    } else {
      std::uint64_t value = 0;
      if (std::from_chars(begin, end, value).ec == std::errc()) return value;
    }
  }
  double value = 0;
  if (std::from_chars(begin, end, value).ec == std::errc::result_out_of_range) return outOfRange(token);
  return value;
}

}  // namespace vorp
