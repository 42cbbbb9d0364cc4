/*
 * Edits a sorted list of half-open runs by first cutting it at both ends of the range, so that
 * whole runs can then be erased, shifted or reformatted. Replace and Apply both finish in Merge,
 * which drops empty runs and joins equal neighbours. The binary search in At relies on that order.
 */
#include "runtime/text/FormatRuns.h"

#include <algorithm>

namespace rt {

const TextFormat& FormatRuns::At(int index, const TextFormat& fallback) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), index, [](int i, const FormatRun& r) { return i < r.end; });
  return it == runs_.end() || index < 0 ? fallback : it->format;
}

size_t FormatRuns::SplitAt(int pos) {
  for (size_t i = 0; i < runs_.size(); ++i) {
    FormatRun& r = runs_[i];
    if (r.begin == pos) return i;
    if (r.begin < pos && pos < r.end) {
      FormatRun tail = r;
      tail.begin = pos;
      r.end = pos;
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
  }
  return runs_.size();
}

void FormatRuns::Replace(int begin, int end, int count, const TextFormat& format) {
  begin = std::clamp(begin, 0, Length());
  end = std::clamp(end, begin, Length());
  const size_t first = SplitAt(begin);
  // The end is never before the begin, so this second cut leaves first valid. A single run [0, 10)
  // and the range [3, 5) give [0, 3), [3, 5), [5, 10), with first 1 and last 2.
  const size_t last = SplitAt(end);
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
  // Putting four characters in place of [3, 5) shifts by 4 - 2, so [5, 10) becomes [7, 12).
  const int shift = count - (end - begin);
  for (size_t i = first; i < runs_.size(); ++i) runs_[i].begin += shift, runs_[i].end += shift;
  if (count > 0) runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), {begin, begin + count, format});
  Merge();
}

void FormatRuns::Apply(int begin, int end, const TextFormatChange& change) {
  begin = std::clamp(begin, 0, Length());
  end = std::clamp(end, begin, Length());
  const size_t first = SplitAt(begin);
  const size_t last = SplitAt(end);
  for (size_t i = first; i < last; ++i) change.ApplyTo(runs_[i].format);
  Merge();
}

void FormatRuns::Append(int count, const TextFormat& format) {
  const int at = Length();
  Replace(at, at, count, format);
}

void FormatRuns::Merge() {
  std::vector<FormatRun> merged;
  merged.reserve(runs_.size());
  for (FormatRun& r : runs_) {
    if (r.end <= r.begin) continue;
    if (!merged.empty() && merged.back().format == r.format) {
      merged.back().end = r.end;
    } else {
      merged.push_back(std::move(r));
    }
  }
  runs_ = std::move(merged);
}

}  // namespace rt
