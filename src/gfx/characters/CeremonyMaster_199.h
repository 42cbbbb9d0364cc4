// The standing drawing of the ceremony master, in the characters module of the sites "tr" and
// "xa": its frames 1 to 4 are his hand poses, and from frame 359 it plays on from "DEFAULT".
#pragma once

#include "gfx/characters/CharacterDrawing.h"

namespace gfx {

class CeremonyMaster_199 : public CharacterDrawing {
 public:
  static constexpr int LAST_FRAME = 359;
  static constexpr const char* SYMBOL = "characters.CeremonyMaster_199";

  CeremonyMaster_199() : CharacterDrawing(LAST_FRAME) {}
};

}  // namespace gfx
