// The standing drawing of the minister: its frames 1 to 4 are his hand poses, and from
// frame 350 it plays on from "DEFAULT".
#pragma once

#include "gfx/characters/CharacterDrawing.h"

namespace gfx {

class vlminister_392 : public CharacterDrawing {
 public:
  static constexpr int LAST_FRAME = 350;
  static constexpr const char* SYMBOL = "characters.vlminister_392";

  vlminister_392() : CharacterDrawing(LAST_FRAME) {}
};

}  // namespace gfx
