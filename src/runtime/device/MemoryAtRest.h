// Hands freed memory back to the system when the program comes to rest after work. The
// allocator keeps the pages of blocks freed among blocks still in use, so a window or a round
// that has come and gone leaves its memory resident until somebody asks for it back, and the
// next pictures, made elsewhere, add to it. Asking walks every free block of the heap, up to
// some milliseconds in a large one: it is done in a frame that showed nothing new, after frames
// that did or after a part of the program asked for it (`ProcessMemory::GiveBackAtRest`), and at
// most once in a while. A screen may never rest, as the village does not while a bubble bounces
// over a building: what was asked for is then given back in a frame of its motion, once it has
// waited long enough. On the GPU path the client draws every frame itself and the window counts
// no pictures: there only what is asked for is given back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/loop/Signal.h"

namespace rt {

class Loop;
class Window;

class MemoryAtRest {
 public:
  /// The shortest time between two givings back, on the loop's clock.
  static constexpr int64_t INTERVAL_MS = 1000;
  /// How long an asked-for giving back waits for a rest before it is done in a moving frame.
  static constexpr int64_t LONGEST_WAIT_MS = 2000;

  /// Watches the frames of `loop` as shown in `window`; both must outlive this. `give_back`
  /// hands the memory back (the allocator's, by default).
  MemoryAtRest(Loop& loop, const Window& window, std::function<void()> give_back = {});
  MemoryAtRest(const MemoryAtRest&) = delete;
  MemoryAtRest& operator=(const MemoryAtRest&) = delete;

 private:
  void OnFrame();

  Loop& loop_;
  const Window& window_;
  std::function<void()> give_back_;
  uint64_t shown_;
  /// A frame has shown a new picture since the last giving back.
  bool worked_ = false;
  /// When the oldest giving back asked for and not yet done was asked for.
  std::optional<int64_t> asked_ms_;
  int64_t last_ms_;
  ScopedConnection frame_;
};

}  // namespace rt
