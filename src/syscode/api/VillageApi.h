// What other modules may ask of the village screen: to draw its header again after a change of
// the player record made here on the client (the energy window's free refill), and to start a
// rewarded video when it is next shown (the result window's offer on a phone) or to step aside for
// one that starts at once (the same offer elsewhere). The village module provides it once it is
// registered; null before.
#pragma once

namespace syscode {

class VillageApi {
 public:
  virtual ~VillageApi() = default;

  /// Draws the header's energy, gold and level again from the player record; nothing while the
  /// village is not shown.
  virtual void DrawHeader() = 0;
  /// The village starts a rewarded video the next time it is shown, and only then.
  virtual void StartVideoAdWhenShown() = 0;
  /// A rewarded video starts now over the village: its sounds pause and it counts as unseen;
  /// nothing while the village screen does not exist.
  virtual void PauseForVideo() = 0;

  /// The village, or null while no module provides it.
  static VillageApi* Get() { return provided_; }
  /// Set by the village module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(VillageApi* village) { provided_ = village; }

 private:
  static inline VillageApi* provided_ = nullptr;
};

}  // namespace syscode
