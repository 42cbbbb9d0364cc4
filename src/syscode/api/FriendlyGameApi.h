// What the core and the match module ask of the friendly-match window: to follow the player's
// friendly room after each server message, and to take the open rooms of the waiting hall's
// messages for its room list. The friendly-match module provides it; null while that module is
// not loaded.
#pragma once

#include "runtime/value/Value.h"

namespace syscode {

class FriendlyGameApi {
 public:
  virtual ~FriendlyGameApi() = default;

  /// After a listen message on the village's screens or the hall: the window and the invitation
  /// mark follow the room that the core now holds (or its absence).
  virtual void CheckSeproomWaiting() = 0;
  /// Before the match module's batch: the room list starts empty again.
  virtual void ClearRooms() = 0;
  /// One room for the room list (the player's own room first, then the batch's others).
  virtual void AddRoom(const rt::Value& tag) = 0;

  /// The window's side, or null while the module "friendlygame" is not loaded or provides none.
  static FriendlyGameApi* Get();
  /// Set by the friendly-match module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(FriendlyGameApi* window);

 private:
  static inline FriendlyGameApi* provided_ = nullptr;
};

}  // namespace syscode
