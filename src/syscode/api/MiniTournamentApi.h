// What the game module asks of the mini tournament's bracket window: the mini tournament's tags
// as they arrive (the mini-tournament room's `GAMEROOM`, `MINITOUR`, `MTGAME`, and the word that
// a `STATE` tag began a message), and to draw or close the window when the waiting hall needs it
// or not. The bracket's module provides it; null while that module is not loaded.
#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class MiniTournamentApi {
 public:
  virtual ~MiniTournamentApi() = default;

  /// A `STATE` tag began a message: the room and tournament tags of the last one are forgotten.
  virtual void ClearPerMessageTags() = 0;
  /// One tag: "GAMEROOM" (the mini-tournament room), "MINITOUR" or "MTGAME".
  virtual void TakeTag(const std::string& element, const rt::Value& tag) = 0;
  /// The screen needs the bracket: opens it, or draws it again when it is open.
  virtual void DrawScreen() = 0;
  /// The screen needs it no more: closes it when it is open.
  virtual void Hide() = 0;
  /// The tournament's state from its last `MINITOUR` tag: 1 counting down, 2 games running, 3
  /// finished, 0 before any.
  virtual int State() const = 0;

  /// The bracket, or null while the module "minitournament" is not loaded or provides none.
  static MiniTournamentApi* Get();
  /// Set by the bracket's module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(MiniTournamentApi* bracket);

 private:
  static inline MiniTournamentApi* provided_ = nullptr;
};

}  // namespace syscode
