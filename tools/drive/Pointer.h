// The driver's finger: taps and drags sent into the window as SDL's own mouse events, a frame
// apart, so that they take the real input route: the window's input router, the stage's
// pointer position that the mirroring polls once a frame, and its touch handlers.
#pragma once

#include <functional>

#include "runtime/display/Geometry.h"

namespace rt {
class Window;
}

namespace drive {

class Pointer {
 public:
  /// Lets the client run one frame between two pointer events.
  using NextFrame = std::function<void()>;
  /// How many moves a drag makes between press and release.
  static constexpr int DRAG_MOVES = 8;

  Pointer(rt::Window& window, NextFrame next_frame) : window_(window), next_frame_(std::move(next_frame)) {}

  /// Moves there, lets a frame see the pointer over it, presses, and releases a frame later.
  void Tap(rt::Point at);
  /// Presses at `from`, moves to `to` over `DRAG_MOVES` frames, and releases there.
  void Drag(rt::Point from, rt::Point to);

 private:
  void Move(rt::Point at, bool button_down);
  void Button(rt::Point at, bool down);

  rt::Window& window_;
  NextFrame next_frame_;
};

}  // namespace drive
