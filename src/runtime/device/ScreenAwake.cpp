#include "runtime/device/ScreenAwake.h"

#include <SDL.h>

namespace rt {

void ScreenAwake::Set(bool keep_awake) {
  // The hint carries the choice to a window system started later.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, keep_awake ? "0" : "1");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (keep_awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool ScreenAwake::Get() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return SDL_IsScreenSaverEnabled() == SDL_FALSE;
  return !SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE);
}

}  // namespace rt
