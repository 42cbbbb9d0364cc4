#include "FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {
const double LOG_RATIO = std::log(FrameTimes::BIN_RATIO);
}

void FrameTimes::Add(double ms) {
  const double from_min = std::log(std::max(ms, MIN_MS) / MIN_MS) / LOG_RATIO;
  ++counts_[size_t(std::clamp(from_min, 0.0, double(BINS - 1)))];
  ++count_;
  max_ = std::max(max_, ms);
}

double FrameTimes::Percentile(double fraction) const {
  if (count_ == 0) return 0;
  const double rank = std::clamp(std::ceil(fraction * double(count_)), 1.0, double(count_));
  uint64_t seen = 0;
  for (int bin = 0; bin < BINS; ++bin) {
    seen += counts_[size_t(bin)];
    // The middle of the bin, on the scale the bins are even on; never beyond the longest frame.
    if (double(seen) >= rank) return std::min(MIN_MS * std::pow(BIN_RATIO, bin + 0.5), max_);
  }
  return max_;
}

}  // namespace bench
