// The frame-rate indicator: a strip that crosses the bottom of the screen and, once a second,
// shows the frame rate, the share of time spent updating and drawing, memory and the mirror's
// texture, pointer and bitmap counts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/loop/Signal.h"

namespace rt {
class Clip;
}  // namespace rt

namespace syscode {

struct RenderStat;

class FPSIndicator {
 public:
  FPSIndicator() = delete;

  static constexpr int64_t REPORT_MS = 1000;
  /// Frames for one crossing of the screen.
  static constexpr double CROSSING_FRAMES = 360;
  static constexpr double BOTTOM_MARGIN = 2;

  /// The indicator while it exists.
  static inline std::shared_ptr<rt::Clip> mc;

  /// Makes the indicator on top of the root clip unless it exists.
  static void Show();
  static void Hide();
  /// The report line for `frames` frames over `elapsed_ms`.
  static std::string Report(int64_t frames, int64_t elapsed_ms, const RenderStat& stat, int64_t memory_bytes);

 private:
  static void OnFrame();
  static inline rt::Connection frame_listener_;
  static inline int64_t frames_ = 0;
  static inline int64_t last_report_ = 0;
};

}  // namespace syscode
