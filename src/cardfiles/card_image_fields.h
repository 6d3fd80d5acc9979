// How the model's plain numbers become the integer fields of a card image: truncated toward zero and reduced
// modulo 2 to the power of the field's width (a value that is not finite becomes 0).
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace vorp {

template <std::unsigned_integral Field>
Field wrapToField(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double modulus = static_cast<double>(std::numeric_limits<Field>::max()) + 1;
  double reduced = std::fmod(std::trunc(value), modulus);
  if (reduced < 0) reduced += modulus;
  return static_cast<Field>(reduced);
}

// A signed field in two's complement: the same bits as its unsigned reduction.
inline std::int16_t wrapToInt16(double value) {
  return static_cast<std::int16_t>(wrapToField<std::uint16_t>(value));
}

}  // namespace vorp
