// Keeps the screen from blanking while the game is in front, and lets it blank again when the
// game goes to the background.
#pragma once

namespace rt {

class ScreenAwake {
 public:
  /// True keeps the screen on; false lets the desktop's screen saver act. Takes effect at once
  /// when the window system is running, else when it starts.
  static void Set(bool keep_awake);
  static bool Get();
};

}  // namespace rt
