/*
 * Sorts each timed frame by whether the window's count of shown pictures moved since the previous
 * frame: unchanged goes to the still frames, changed to the current part.
 */
#include "FrameLog.h"

#include <algorithm>
#include <cmath>

#include "runtime/device/Window.h"
#include "runtime/loop/Loop.h"

namespace bench {

FrameLog::FrameLog(rt::Loop& loop, rt::Window& window) : window_(window), shown_(window.ShownPictures()) {
  frames_ = loop.OnFrameTimed([this](double ms) { OnFrame(ms); });
}

void FrameLog::OnFrame(double ms) {
  const uint64_t shown = window_.ShownPictures();
  longest_of_all_ = std::max(longest_of_all_, ms);
  if (shown == shown_) {
    still_.Add(ms);
  } else {
    times_[size_t(part_)].Add(ms);
    longest_ = std::max(longest_, ms);
  }
  shown_ = shown;
}

// With four samples and 0.5 the rank is 2, the lower middle one; a fraction of 0 gives the
// smallest.
double FrameLog::Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const double rank = std::ceil(fraction * double(samples.size()));
  const size_t at = size_t(std::clamp(rank, 1.0, double(samples.size()))) - 1;
  return samples[at];
}

}  // namespace bench
