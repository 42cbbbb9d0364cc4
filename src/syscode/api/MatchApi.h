// What other modules may read of the running match: the three seats with their players, which
// seat is the player's and which the opponents', the kind of room, and whether the chats of the
// match hold back typed texts. The game module provides it; the chat lists and the result window
// read it while the module "velmora" is loaded.
#pragma once

#include <cstdint>
#include <string>

namespace syscode {

/// One seat of the match as others see it.
struct MatchSeat {
  /// The player's user id; robots have ids of -101 to -108, an empty seat -1.
  int64_t id = -1;
  std::string name;
  double xplevel = 0;
  /// The final (or current) score.
  double points = 0;
  /// Chat flags; the bit of value 8 set means the player switched the chat off.
  int chatstate = 0;
};

class MatchApi {
 public:
  /// The bit of a seat's `chatstate` that says its player switched the chat off.
  static constexpr int CHAT_OFF_BIT = 8;
  static constexpr int SEATS = 3;

  virtual ~MatchApi() = default;

  /// The seat 1 to 3; null for any other number.
  virtual MatchSeat* Seat(int number) = 0;
  /// The player's own seat, 0 when the player has none.
  virtual int iam() const = 0;
  virtual int myopp1() const = 0;
  virtual int myopp2() const = 0;
  /// "C" competition, "F" friendly, "M" mini tournament, "T" tournament, "" none.
  virtual std::string roomtype() const = 0;
  virtual bool isminitournament() const = 0;
  /// True while a question is being answered: chats hold typed texts meanwhile.
  virtual bool KeepBufferedMessages() const = 0;
  /// The number of areas of the match's map; 0 before a map is known.
  virtual int AreaCount() const = 0;

  /// The seat's record; null for a number outside 1 to 3.
  const MatchSeat* SeatOf(int number) const { return const_cast<MatchApi*>(this)->Seat(number); }

  /// The match of the game module, or null while the module "velmora" is not loaded or has
  /// provided none.
  static MatchApi* Get();
  /// Set by the game module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(MatchApi* match);

  /// The colour code of the seat whose player has this id, tested own seat first, then the
  /// first and the second opponent, the later match winning; 0 when none matches.
  static uint32_t SeatColourOf(const std::string& userid);

 private:
  static inline MatchApi* provided_ = nullptr;
};

}  // namespace syscode
