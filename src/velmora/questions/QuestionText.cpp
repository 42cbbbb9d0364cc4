/*
 * Cuts separated lists into items and reads the whole number at the front of a text; it keeps no
 * state.
 */
#include "velmora/questions/QuestionText.h"

#include <limits>

#include "syscode/util/Util.h"

namespace velmora {

// Neighbouring and trailing separators give empty items: "a,b,," cut at ',' yields "a", "b", ""
// and "".
std::vector<std::string> QuestionText::Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::optional<int64_t> QuestionText::LeadingWhole(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max() / 10;
  int64_t value = 0;
  // The clamp comes before the multiplication, so the sum can't overflow, and a clamped value
  // stays at the maximum. " -12.7" gives -12.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value >= LIMIT ? std::numeric_limits<int64_t>::max() : value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace velmora
