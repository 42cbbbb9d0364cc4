/*
 * Builds each mouse event by hand and passes it straight to the window's handler instead of SDL's
 * queue, so it is delivered before the next frame runs.
 */
#include "Pointer.h"

#include <SDL.h>

#include <cmath>

#include "runtime/device/Window.h"

namespace drive {

void Pointer::Tap(rt::Point at) {
  Move(at, false);
  next_frame_();
  Button(at, true);
  next_frame_();
  Button(at, false);
  next_frame_();
}

void Pointer::Drag(rt::Point from, rt::Point to) {
  Move(from, false);
  next_frame_();
  Button(from, true);
  next_frame_();
  for (int i = 1; i <= DRAG_MOVES; ++i) {
    // Counting from 1 makes t end at exactly 1, so the last move lands on `to` before the release:
    // 0 to 80 goes 10, 20, up to 80.
    const double t = double(i) / DRAG_MOVES;
    Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, true);
    next_frame_();
  }
  Button(to, false);
  next_frame_();
}

void Pointer::Move(rt::Point at, bool button_down) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_.Id();
  event.motion.state = button_down ? SDL_BUTTON_LMASK : 0;
  // Rounds to the nearest pixel, 10.6 to 11, where a bare cast would cut to 10.
  event.motion.x = static_cast<int>(std::lround(at.x));
  event.motion.y = static_cast<int>(std::lround(at.y));
  window_.HandleEvent(event);
}

void Pointer::Button(rt::Point at, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_.Id();
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Fast repeated taps still each report a single click, as SDL's own click counting is not
  // involved.
  event.button.clicks = 1;
  event.button.x = static_cast<int>(std::lround(at.x));
  event.button.y = static_cast<int>(std::lround(at.y));
  window_.HandleEvent(event);
}

}  // namespace drive
