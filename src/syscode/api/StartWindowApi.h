// What other modules may ask of the waiting hall's start window: to draw the player's panels
// again after a change of the player record made here on the client (the energy window's free
// refill), and to mark the friendly room's button while an invitation to a room waits. The game module provides it
// while the window is open; null otherwise.
#pragma once

namespace syscode {

class StartWindowApi {
 public:
  virtual ~StartWindowApi() = default;

  /// Draws the player's energy, gold and boosters again from the player record.
  virtual void DrawMyData() = 0;
  /// Marks the friendly room's button and makes it pulse; `HideNotification` stops it.
  virtual void ShowNotification() = 0;
  virtual void HideNotification() = 0;

  /// The open start window, or null while the module "velmora" is not loaded or provides none.
  static StartWindowApi* Get();
  /// Set by the game module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(StartWindowApi* window);

 private:
  static inline StartWindowApi* provided_ = nullptr;
};

}  // namespace syscode
