// The durations of many frames, kept in a fixed space however long the play: counts in bins
// that each span a fraction of a percent, so that a run of thirty matches measures its own memory
// and not the log of its frames.
#pragma once

#include <array>
#include <cstdint>

namespace bench {

class FrameTimes {
 public:
  void Add(double ms);
  uint64_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  /// The value below which `fraction` of the frames lie (nearest rank), to within half a bin;
  /// 0 without frames.
  double Percentile(double fraction) const;
  /// The longest frame, exactly.
  double Max() const { return max_; }

  /// Frames shorter than this share the first bin; longer than MAX_MS, the last.
  static constexpr double MIN_MS = 0.001;
  static constexpr double MAX_MS = 100000;
  /// Each bin's upper edge over its lower one.
  static constexpr double BIN_RATIO = 1.002;

 private:
  static constexpr int BINS = 9300;  // log(MAX_MS / MIN_MS) / log(BIN_RATIO), and a little over

  std::array<uint32_t, BINS> counts_{};
  uint64_t count_ = 0;
  double max_ = 0;
};

}  // namespace bench
