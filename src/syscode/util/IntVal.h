// The one way a number from outside (a server answer, a tag, a setting, an event's parameters)
// becomes an integer. A cast of a double that lies beyond the integer's range, or of NaN, is
// undefined; these readers give a defined result for every input, and each caller chooses what
// a damaged number becomes where that matters: a count or an amount held at its limit, an id,
// a state or a choice refused for a fallback.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "runtime/value/Value.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace intval {
/// Int's ends as exact doubles: its lowest value, and the power of two just past its highest,
/// which the highest value's own double may round up to.
template <std::integral Int>
constexpr double LOWEST = static_cast<double>(std::numeric_limits<Int>::min());
template <std::integral Int>
constexpr double PAST_HIGHEST = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;

inline double NumberOrNaN(const rt::Value& value) {
  return Util::NumberVal(value, std::numeric_limits<double>::quiet_NaN());
}
}  // namespace intval

/// The whole part of a number (its fraction dropped, as a cast drops it), held within Int's
/// range: a huge count stays the largest one, a huge negative one the smallest. NaN gives
/// `fallback`.
template <std::integral Int>
Int ToInt(double number, std::type_identity_t<Int> fallback = 0) {
  if (std::isnan(number)) return fallback;
  if (number <= intval::LOWEST<Int>) return std::numeric_limits<Int>::min();
  if (number >= intval::PAST_HIGHEST<Int>) return std::numeric_limits<Int>::max();
  return static_cast<Int>(number);
}

/// The value as a whole number of `Int`, read as `Util::NumberVal` reads it: where it gives no
/// number, `fallback`; a number beyond Int's range gives the nearer end of it.
template <std::integral Int = int>
Int IntVal(const rt::Value& value, Int fallback = 0) {
  return ToInt<Int>(intval::NumberOrNaN(value), fallback);
}

/// The value as a whole number where only [lo, hi] means something (an id, a state, a page, a
/// choice): any other number, or none, gives `fallback`.
template <std::integral Int>
Int IntValIn(const rt::Value& value, Int lo, std::type_identity_t<Int> hi, std::type_identity_t<Int> fallback) {
  const double cut = std::trunc(intval::NumberOrNaN(value));
  if (!(cut >= intval::LOWEST<Int> && cut < intval::PAST_HIGHEST<Int>)) return fallback;
  const Int whole = static_cast<Int>(cut);
  return whole >= lo && whole <= hi ? whole : fallback;
}

/// An id: a whole number of 64 bits, negative ones included (robots'); a number beyond them, or
/// none, gives `fallback` rather than a wrong id.
inline int64_t IdVal(const rt::Value& value, int64_t fallback) {
  return IntValIn<int64_t>(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), fallback);
}

}  // namespace syscode
