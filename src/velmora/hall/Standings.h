// The score boxes of the three players on the game screen, with the chat status bar beneath
// them: their layout in a row or a column after the map's layout, the highlight of the player
// on turn, the score changes and the boxes' order by score. Static: one set for the run.
#pragma once

#include <memory>

namespace rt {
class Clip;
}

namespace velmora {

class Standings {
 public:
  Standings() = delete;

  /// The game screen's `STANDINGS` clip, null while no game screen is up.
  static inline std::shared_ptr<rt::Clip> mc;

  /// Set up on each new game screen with its `STANDINGS` child.
  static void Init(const std::shared_ptr<rt::Clip>& standings);
  static void SetVisible(bool visible);
  /// Fills the boxes from the player records.
  static void Update();
  /// Places the boxes after the map's layout.
  static void UpdateLayout();
  static void HiliteCurrentPlayer();
  /// Rebuilds the chat status bar.
  static void UpdateChatButtons();
};

}  // namespace velmora
