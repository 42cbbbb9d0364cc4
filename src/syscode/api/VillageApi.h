// What the core and the other modules may ask of the village screen: whether it is shown, to
// draw its header again after a change of the game parameters or of the player record made here
// on the client (the energy window's free refill), to draw its header and buildings again (a
// video offered or withdrawn, a workshop upgraded, the castle's statues moved), and to start a
// rewarded video when it is next shown (the result window's offer on a phone) or to step aside
// for one that starts at once (the same offer elsewhere). The village module provides it once
// it is registered; null before.
#pragma once

namespace syscode {

class VillageApi {
 public:
  virtual ~VillageApi() = default;

  /// True while the village screen is up (its processor has its live instance).
  virtual bool Shown() const = 0;
  /// Draws the header's energy, gold and level again from the player record; nothing while the
  /// village is not shown.
  virtual void DrawHeader() = 0;
  /// Draws the header and the buildings again from the player record at the village's next
  /// chance; nothing while the village is not shown.
  virtual void Redraw() = 0;
  /// The village starts a rewarded video the next time it is shown, and only then.
  virtual void StartVideoAdWhenShown() = 0;
  /// A rewarded video starts now over the village: its sounds pause and it counts as unseen;
  /// nothing while the village screen does not exist.
  virtual void PauseForVideo() = 0;

  /// The village, or null while no module provides it.
  static VillageApi* Get() { return provided_; }
  /// Set by the village module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(VillageApi* village) { provided_ = village; }

  /// Whether the village screen is up; false while no module provides it.
  static bool VillageShown() { return provided_ && provided_->Shown(); }
  /// Asks the village to draw itself again; nothing while no module provides it.
  static void RedrawVillage() {
    if (provided_) provided_->Redraw();
  }

 private:
  static inline VillageApi* provided_ = nullptr;
};

}  // namespace syscode
