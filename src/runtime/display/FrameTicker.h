// Drives the display tree from the loop's frame event: advances every playing clip, then sends
// "enterFrame" to every object that listens for it, on a stage or not. The ticker hooks itself
// to the current loop when the first clip plays or the first listener arrives.
#pragma once

#include <memory>
#include <vector>

#include "runtime/loop/Signal.h"

namespace rt {

class DisplayObject;
class Clip;
class Loop;

class FrameTicker {
 public:
  static FrameTicker& Instance();

  /// Hooks the ticker to the loop's frame event; again for a new loop, never twice for one.
  void Attach(Loop& loop);
  void Detach();

  /// One frame: playing clips move on, then "enterFrame" goes out.
  void Tick();

  void Watch(DisplayObject& object, bool on);
  void SetPlaying(Clip& clip, bool on);

 private:
  std::vector<std::weak_ptr<DisplayObject>> listeners_;
  std::vector<std::weak_ptr<Clip>> playing_;
  void AttachToCurrentLoop();
  ScopedConnection frame_;
  std::weak_ptr<void> loop_life_;
};

}  // namespace rt
