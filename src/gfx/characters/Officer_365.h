// The standing drawing of the officer: its frames 1 to 4 are his hand poses, and from
// frame 350 it plays on from "DEFAULT".
#pragma once

#include "gfx/characters/CharacterDrawing.h"

namespace gfx {

class Officer_365 : public CharacterDrawing {
 public:
  static constexpr int LAST_FRAME = 350;
  static constexpr const char* SYMBOL = "characters.Officer_365";

  Officer_365() : CharacterDrawing(LAST_FRAME) {}
};

}  // namespace gfx
