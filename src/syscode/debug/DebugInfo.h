// The debug overlay: frame rate with a ten-second history, display-object counts, listener and
// sequencer counts and memory, refreshed once a second. Holding A, S, D and F flips it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace syscode {

class DebugInfo {
 public:
  DebugInfo() = delete;

  static constexpr int HISTORY = 10;
  static constexpr double FULL_BAR_FPS = 60;
  /// A gap this long or longer between two ticks gives no rate.
  static constexpr int64_t MAX_TICK_GAP_MS = 60000;
  static constexpr int64_t TICK_MS = 1000;
  static constexpr double POSITION = 110;

  /// The overlay while it exists; it starts hidden. Callers show it by making it visible.
  static inline std::shared_ptr<rt::Clip> mc;
  static inline int64_t fps_counter = 0;
  /// Newest first.
  static inline std::array<int64_t, HISTORY> fps_values{};
  /// The rate of the last tick.
  static inline int64_t fps = 0;

  /// Makes the overlay once; later calls change nothing.
  static void Init();
  /// Removes the overlay's frame listener and takes it off.
  static void Hide();
  /// The once-a-second tick.
  static void HandleTimer();

  static void Reset();

 private:
  static void OnKey(uint32_t code, bool down);
  static void ShowCounts();
  /// The click areas: the mirror's region display, the heat map and the detailed statistics.
  static void ListenToSwitches(rt::Clip& overlay);
  static void TraceDetails();
  /// The pools' lines: pooled objects by class, the bitmap pool's size, counters and reuse.
  static std::string PoolText();
  static inline rt::Connection frame_listener_, key_down_, key_up_;
  static inline rt::Timer timer_;
  static inline std::set<uint32_t> keys_;
  static inline int64_t last_tick_ = -1;
};

}  // namespace syscode
