// The reading rules of the shared-state tags: attributes through the tolerant readers, list
// attributes split at a separator, items past the end read as absent, numbers out of range
// refused, and numbers from the peer brought into range before they become integers.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode::tagreading {

inline std::string Text(const rt::Value& tag, std::string_view name) { return Util::StringVal(tag[name]); }

/// The largest magnitude of a number from the peer: past it a double no longer holds every
/// whole number, and no count, amount or time of the game comes near it.
constexpr double LARGEST_NUMBER = 9007199254740991.0;

/// A number read from the peer; one out of range (beyond `LARGEST_NUMBER`, infinite or NaN) is
/// refused and gives `fallback`, as a text that is no number does.
inline double InRange(double value, double fallback = 0) {
  return std::isfinite(value) && std::abs(value) <= LARGEST_NUMBER ? value : fallback;
}

inline double Number(const rt::Value& tag, std::string_view name, double fallback = 0) {
  return InRange(Util::NumberVal(tag[name], fallback), fallback);
}

/// The attribute split at `separator`; absent or empty gives one empty item.
inline std::vector<std::string> List(const rt::Value& tag, std::string_view name, char separator = ',') {
  return Sys::Split(Text(tag, name), separator);
}

/// Item `n` (from 0) of a list; "" past its end.
inline std::string Item(const std::vector<std::string>& items, size_t n) {
  return n < items.size() ? items[n] : std::string();
}

inline double ItemNumber(const std::vector<std::string>& items, size_t n) {
  return InRange(Util::NumberVal(rt::Value(Item(items, n))));
}

/// The whole part of a number, held within [lo, hi]; NaN gives 0.
template <std::integral Int>
Int Whole(double value, Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max()) {
  if (std::isnan(value)) return 0;
  return std::clamp(ToInt<Int>(value), lo, hi);
}

/// A user id: a whole decimal number is taken exactly, all 64 bits of it; anything else goes
/// through the number reader and is held within the range of ids.
inline int64_t Id(const rt::Value& tag, std::string_view name) {
  const std::string text = Util::StrTrim(Text(tag, name));
  int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return id;
  return Whole<int64_t>(Number(tag, name));
}

}  // namespace syscode::tagreading
