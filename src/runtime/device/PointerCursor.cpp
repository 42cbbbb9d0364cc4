#include "runtime/device/PointerCursor.h"

#include <SDL.h>

namespace rt {

void ShowPointerCursor(PointerCursor cursor) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // System cursors live as long as the program; SDL frees them at exit.
  static SDL_Cursor* const arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  static SDL_Cursor* const hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  SDL_SetCursor(cursor == PointerCursor::HAND ? hand : arrow);
}

}  // namespace rt
