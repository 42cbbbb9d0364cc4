// What the debug overlay needs of subsystems that start after it: the mirroring's root clip and
// stage, the overlay's art, and the counters it shows. Until they are installed the overlay is
// not made and its counters read 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Loop;
}  // namespace rt

namespace syscode {

/// The mirror's render statistics of a period: times in milliseconds, surfaces in bytes.
struct RenderStat {
  double update_ms = 0, render_ms = 0;
  int64_t textures = 0, texture_bytes = 0, targets = 0, target_bytes = 0;
  int64_t pointer_handlers = 0, pointer_masks = 0, frozen_handlers = 0;
  int64_t bitmaps_generated = 0;
  double generation_ms = 0;
};

/// The mirror's counts of its tree, in the order the overlay lists them.
struct MirrorStats {
  int64_t count = 0, containers = 0, imitatornum = 0, container = 0, invisibles = 0, caches = 0, masks = 0,
          maskedchilds = 0;
};

struct DebugHost {
  /// Not owned; null while there is none.
  rt::Loop* loop = nullptr;
  /// The mirroring's root clip, and the stage that hears the keys. Not owned.
  rt::Container* rootmc = nullptr;
  rt::Container* stage = nullptr;
  /// Makes the overlay's clip: text fields FPS, OBJ, VISIBLE, TWEEN, EVT, DISPATCH, SQ, MEM, IMIT and
  /// the history bars T1 to T10.
  std::function<std::shared_ptr<rt::Clip>()> make_overlay = [] { return std::shared_ptr<rt::Clip>(); };
  /// Steps waiting on the global sequencer; negative while there is none.
  std::function<int64_t()> sequencer_steps = [] { return int64_t{-1}; };
  std::function<int64_t()> memory_bytes = [] { return int64_t{0}; };
  std::function<MirrorStats()> collect_stats = [] { return MirrorStats(); };
  /// Makes the frame-rate indicator's clip, with its text field NUM.
  std::function<std::shared_ptr<rt::Clip>()> make_indicator = [] { return std::shared_ptr<rt::Clip>(); };
  /// The statistics since the last call, which starts the mirror's counters afresh.
  std::function<RenderStat()> take_render_stat = [] { return RenderStat(); };

  static DebugHost& Current();
  static void Reset();
};

}  // namespace syscode
