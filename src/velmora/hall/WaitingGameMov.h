// The waiting-for-match window: shown while the player waits in a room for opponents, with its
// cancel button, and closed by the match's preparation while the score boxes fly in.
#pragma once

namespace velmora {

class WaitingGameMov {
 public:
  /// Closes the window when it is open.
  static void Hide();
};

}  // namespace velmora
