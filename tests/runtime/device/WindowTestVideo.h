// Keeps SDL's video up for a whole test run, so that the graphics driver's libraries stay loaded
// and what they still hold at exit is reported by name rather than as unknown modules; and the
// plain hidden window the window tests draw in.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/device/Window.h"

namespace rt {

/// A hidden window of that size, shown without the GPU.
inline WindowOptions HiddenPlainWindow(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.use_gpu = false;
  return options;
}

inline void KeepVideoUp() {
  static const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  ASSERT_TRUE(up) << SDL_GetError();
}

}  // namespace rt
