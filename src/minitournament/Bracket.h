// The mini tournament as the bracket shows it: the games of its three rounds read from their
// `MTGAME` tags, how far each game has come, the place range of a player who is out, and the
// final's top three.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace minitournament {

/// One seat of a bracket game.
struct BracketSeat {
  std::string name;
  std::string avatar;
  std::string userid;
  int place = 0;
  double points = 0;
  int basestate = 0;
};

/// One game of a round, from its `MTGAME` tag.
struct BracketGame {
  int index = 0;
  int state = 0;
  int gameround = 0;
  int linplayer = 0;
  int curplayer = 0;
  int defender = 0;
  bool baseattack = false;
  std::array<BracketSeat, 3> seats;
};

/// The states of a game, numbered as a match's.
inline constexpr int GAME_WAR = 4;
inline constexpr int GAME_OVER = 15;
inline constexpr int ROUNDS = 3;

/// The game of an `MTGAME` tag and its round (1 to 3), or round 0 for a tag of no round.
int RoundOf(const rt::Value& tag);
BracketGame ReadGame(const rt::Value& tag, int index);
/// How far a game has come, 0 to 1: whole once it is past the war.
double FillFraction(const BracketGame& game);
/// The places a player shares who went out in `round` in `place` of the game: "10-18" and
/// "19-27" after the qualifying, "4-6" and "7-9" after the semi-final, nothing otherwise.
std::string PlaceRange(int round, int place);
/// The seats of a game by their placing, best first (a tie keeps the seats' order).
std::vector<int> SeatsByPlace(const BracketGame& game);

}  // namespace minitournament
