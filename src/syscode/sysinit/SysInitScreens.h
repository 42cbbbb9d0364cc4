// The start-up's calls into the display side of the core: the aligner, the window manager, the
// stage's frame and resize events, the fonts, the avatar art and the login screen as the base
// screen. Kept apart so that the sequence itself reads as its list of steps.
#pragma once

#include <cstdint>
#include <functional>

namespace syscode {

class SysInitScreens {
 public:
  SysInitScreens() = delete;

  static void InitAligner(int width, int height);
  /// Binds the font module's two named fonts to installed families.
  static void RegisterFonts();
  /// Reads the avatar art loaded with the first batch.
  static void InitAvatars();
  /// The mirroring stage's frame event to the core's frame step, its resize to the core's.
  static void ListenToStage();
  static void InitWindowManager();
  /// Makes the login screen the window manager's base screen.
  static void ShowLoginScreen();
  /// Takes the login screen off as base screen, when it is the one shown.
  static void HideLoginScreen();
  /// Fills in the hooks of the core that reach the mirroring and the windows.
  static void ConnectDisplay();
  /// Points the debug overlay and the frame-rate line at the mirroring, once it has started.
  static void ConnectDebug();
};

}  // namespace syscode
