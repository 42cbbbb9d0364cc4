// The window's own events as the desktop sends them: a new size, minimising and restoring.
#pragma once

namespace rt {
class Window;
}

namespace drive {

class WindowEvents {
 public:
  /// The window takes the size, its surface too, and its stage hears of it.
  static void Resize(rt::Window& window, int width, int height);
  /// Minimised (false) deactivates the client; restored (true) activates it again.
  static void SetActive(rt::Window& window, bool active);
};

}  // namespace drive
