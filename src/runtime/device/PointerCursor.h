// The shape of the system's pointer over the window: the arrow, or the hand over what a tap
// would reach.
#pragma once

namespace rt {

enum class PointerCursor { ARROW, HAND };

/// Shows `cursor` over the window; does nothing while no video device is open (in tests and on
/// a headless run before the window).
void ShowPointerCursor(PointerCursor cursor);

}  // namespace rt
