/*
 * Parses a pattern into inclusive ranges marked allow or exclude, then tests characters against
 * them. `Allows` scans the whole list, so the last range holding a character decides.
 */
#include "runtime/text/CharFilter.h"

#include "runtime/codec/Utf8.h"

namespace rt {

namespace {
constexpr char32_t ESCAPE = U'\\';
constexpr char32_t EXCLUDE = U'^';
constexpr char32_t RANGE = U'-';
}  // namespace

CharFilter::CharFilter(const std::string& pattern) {
  const std::u32string p = Utf8::Decode(pattern);
  if (p.empty()) return;
  // The loop meets this leading "^" again and flips `allow`: "^a" allows all but a.
  allow_by_default_ = p[0] == EXCLUDE;
  bool allow = true;
  size_t i = 0;
  // Reads one character of the pattern, honouring the escape.
  auto next = [&](char32_t& c, bool& escaped) {
    escaped = p[i] == ESCAPE && i + 1 < p.size();
    if (escaped) ++i;
    c = p[i++];
  };
  while (i < p.size()) {
    char32_t low = 0;
    bool escaped = false;
    next(low, escaped);
    // Each bare "^" flips the mode back: "a-z^m^5" drops m and adds 5.
    if (!escaped && low == EXCLUDE) {
      allow = !allow;
      continue;
    }
    char32_t high = low;
    // A dash with nothing after it is a plain character, as in "a-".
    if (i + 1 < p.size() && p[i] == RANGE) {
      ++i;
      next(high, escaped);
      if (high < low) std::swap(low, high);
    }
    ranges_.push_back({low, high, allow});
  }
}

bool CharFilter::Allows(char32_t c) const {
  // A lone "^" leaves no ranges and allows everything.
  bool allowed = ranges_.empty() || allow_by_default_;
  for (const Range& r : ranges_) {
    if (c >= r.low && c <= r.high) allowed = r.allow;
  }
  return allowed;
}

std::u32string CharFilter::Filter(const std::u32string& text) const {
  std::u32string out;
  for (char32_t c : text) {
    if (Allows(c)) out.push_back(c);
  }
  return out;
}

}  // namespace rt
