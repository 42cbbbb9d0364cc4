// Drives the display tree from the loop's frame event: advances every playing clip, then sends
// "enterFrame" to every object that listens for it, on a stage or not.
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

  /// Hooks the ticker to the loop's frame event (once per loop).
  void Attach(Loop& loop);
  void Detach();

  /// One frame: playing clips move on, then "enterFrame" goes out.
  void Tick();

  void Watch(DisplayObject& object, bool on);
  void SetPlaying(Clip& clip, bool on);

 private:
  std::vector<std::weak_ptr<DisplayObject>> listeners_;
  std::vector<std::weak_ptr<Clip>> playing_;
  ScopedConnection frame_;
};

}  // namespace rt
