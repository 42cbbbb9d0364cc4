// Keeps SDL's video up for a whole test run, so that the graphics driver's libraries stay loaded
// and what they still hold at exit is reported by name rather than as unknown modules.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

namespace rt {

inline void KeepVideoUp() {
  static const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  ASSERT_TRUE(up) << SDL_GetError();
}

}  // namespace rt
