// The frames of a measured play: how long each took on the wall clock, from the frame event to
// the finished pixels, filed under the part of the play it belongs to, and apart from them the
// frames that showed no new picture because nothing had changed.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "FrameTimes.h"
#include "runtime/loop/Signal.h"

namespace rt {
class Loop;
class Window;
}  // namespace rt

namespace bench {

/// The parts of a play whose frames are measured apart.
enum class Part { Other, Village, Window, Match, COUNT };

class FrameLog {
 public:
  /// Listens to the frames of `loop`, which draws into `window`; both must outlive the log.
  FrameLog(rt::Loop& loop, rt::Window& window);

  /// Files the frames from now on under `part`.
  void SetPart(Part part) { part_ = part; }
  /// The frames of a part that showed a picture, in milliseconds.
  const FrameTimes& Times(Part part) const { return times_[size_t(part)]; }
  /// The frames in which nothing changed.
  const FrameTimes& Still() const { return still_; }
  /// The longest frame that showed a picture since the last call, in milliseconds; 0 for none.
  double TakeLongest() { return std::exchange(longest_, 0); }
  /// The longest frame of the whole log, shown picture or not, in milliseconds.
  double LongestOfAll() const { return longest_of_all_; }

  /// The value below which `fraction` of the samples lie (nearest rank); 0 without samples.
  static double Percentile(std::vector<double> samples, double fraction);

 private:
  void OnFrame(double ms);

  rt::Window& window_;
  Part part_ = Part::Other;
  uint64_t shown_ = 0;
  std::array<FrameTimes, size_t(Part::COUNT)> times_;
  FrameTimes still_;
  double longest_ = 0;
  double longest_of_all_ = 0;
  rt::ScopedConnection frames_;
};

}  // namespace bench
