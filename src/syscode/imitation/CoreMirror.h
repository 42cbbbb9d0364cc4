// The mirroring as the core's services below it reach it (`syscode/util/MirrorApi.h`): the stage
// size and root clip of the display helpers, the frames, tints and children it is told of, the
// relay of global events, the pause and resume of drawing and the GPU facts of the error
// reports; and the right-to-left editor of edit fields. The start-up calls `Provide` once, before
// `Imitation::Init`; until the mirroring runs every answer is harmless.
#pragma once

namespace syscode {

class CoreMirror {
 public:
  CoreMirror() = delete;
  static void Provide();
};

}  // namespace syscode
