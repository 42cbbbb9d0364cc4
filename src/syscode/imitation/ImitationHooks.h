// Puts the mirroring's answers into the core's host records, for the services that start
// before it: the stage size and root clip of the display helpers, the tint, the children to
// collect, the immediate frame, the relay of global events, the pause and resume of drawing,
// the GPU facts of the error reports and the right-to-left editor. The start-up calls `Install` once, before
// `Imitation::Init`; the hooks answer harmlessly until the mirroring runs.
#pragma once

namespace syscode {

class ImitationHooks {
 public:
  ImitationHooks() = delete;
  static void Install();
};

}  // namespace syscode
