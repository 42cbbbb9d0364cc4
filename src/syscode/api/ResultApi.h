// What the match hands on to the result window: the chat lines that the players go on writing
// once the match is over, and the mini tournament's news; and what the hall's start window takes
// back from it, the experience that the last result brought. The result module provides it; the
// game module reaches it while the module "gameover" is loaded.
#pragma once

#include "runtime/value/Value.h"

namespace syscode {

class ResultApi {
 public:
  virtual ~ResultApi() = default;

  /// A `MESSAGE` tag of the match: the post-match chat lists it while it is live.
  virtual void TakeMessage(const rt::Value& tag) = 0;
  /// A `MINITOUR` tag: kept for the bracket, and drawn by an open result window.
  virtual void TakeMiniTournament(const rt::Value& tag) = 0;
  /// The experience gain of the last result shown, once: it reads 0 until the next result.
  virtual double TakeLastXpChange() = 0;

  /// The last mini-tournament result shown: its round (0 for none), the player's place in its
  /// game (0 for none) and the prize in experience.
  struct MiniTournamentResult {
    int round = 0;
    int place = 0;
    double prize_xp = 0;
  };
  virtual MiniTournamentResult LastMiniTournament() const = 0;

  /// The result module's, or null while it is not loaded or has provided none.
  static ResultApi* Get();
  /// Set by the result module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(ResultApi* result);

 private:
  static inline ResultApi* provided_ = nullptr;
};

}  // namespace syscode
