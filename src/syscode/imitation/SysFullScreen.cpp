// The full-screen switch that screens place: the shared set-up over the platform's full screen
// and the mirror's pointer table.
#include <memory>

#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"

namespace syscode {

namespace {

constexpr int FRAME_WINDOW = 1;
constexpr int FRAME_FULL_SCREEN = 2;

/// The window's switch count after a switch of a screen's button took it to the full screen:
/// while no other switch has come since, the full screen is the match's, not the player's
/// choice for the whole game (F11, or the start on the full screen).
uint64_t entered_at = 0;
bool entered = false;

void Toggle(rt::Clip& button) {
  if (!Platform::CanFullScreen()) return;
  Platform::ToggleFullScreen();
  entered = Platform::FullScreen();
  entered_at = Platform::FullScreenSwitches();
  Sys::SetupFullScreenButton(button);
}

}  // namespace

void Sys::SetupFullScreenButton(rt::Clip& button) {
  Imitation::RemoveEvents(&button);
  if (!Platform::CanFullScreen()) {
    Imitation::GotoFrame(button, FRAME_WINDOW);
    button.SetVisible(false);
    return;
  }
  Imitation::GotoFrame(button, Platform::FullScreen() ? FRAME_FULL_SCREEN : FRAME_WINDOW);
  std::weak_ptr<rt::Clip> weak = button.SharedAs<rt::Clip>();
  Imitation::AddEventClick(button, [weak](TouchEvent&) {
    if (auto pinned = weak.lock()) Toggle(*pinned);
  });
  button.SetVisible(true);
}

void Sys::ExitFullscreen(rt::Clip* button) {
  // A player who chose the full screen for the game keeps it; one entered for a match ends with it.
  if (!Platform::CanFullScreen() || !Platform::FullScreen()) return;
  if (!entered || entered_at != Platform::FullScreenSwitches()) return;
  Platform::ToggleFullScreen();
  entered = false;
  if (button) SetupFullScreenButton(*button);
}

}  // namespace syscode
