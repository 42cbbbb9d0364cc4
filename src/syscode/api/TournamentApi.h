// What the core's tag loop asks of the tournament window: whether it is open, and to take the
// tournament record that a message chose and the chat lines that no other window took. The
// tournament's module provides it; null while that module is not loaded.
#pragma once

#include "runtime/value/Value.h"

namespace syscode {

class TournamentApi {
 public:
  virtual ~TournamentApi() = default;

  /// Whether the window has its live instance now.
  virtual bool WindowOpen() const = 0;
  /// The tournament record of the last message (element 0 of the kept list).
  virtual void TakeTournament(const rt::Value& tag) = 0;
  /// A `CHATMSG` tag; the window keeps the lines of its own channel.
  virtual void TakeChatLine(const rt::Value& tag) = 0;

  /// The tournament window, or null while the module "tournament" is not loaded or provides none.
  static TournamentApi* Get();
  /// Set by the tournament's module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(TournamentApi* window);
  /// Whether the window is provided and open.
  static bool Open() {
    const TournamentApi* window = Get();
    return window && window->WindowOpen();
  }

 private:
  static inline TournamentApi* provided_ = nullptr;
};

}  // namespace syscode
