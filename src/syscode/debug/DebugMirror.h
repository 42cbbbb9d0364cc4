// Puts the mirroring's stage size and counters into the debug overlay's host record. The
// overlay sits above the mirroring and reads it; the mirroring knows nothing of the overlay.
// The start-up calls `Install` once, beside the mirroring's own hooks.
#pragma once

namespace syscode {

class DebugMirror {
 public:
  DebugMirror() = delete;
  static void Install();
};

}  // namespace syscode
