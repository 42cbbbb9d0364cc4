/*
 * Turns game tags into BracketGame values and derives from these what the bracket draws. ReadGame
 * takes the tag's comma lists apart by position, and a position that is missing reads as 0. The
 * functions after it keep no state: they work on a game, or on a round and a place, alone.
 */
#include "minitournament/Bracket.h"

#include <algorithm>
#include <sstream>

#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace minitournament {

using syscode::Util;

namespace {

/// A game's progress in steps: three a game round, twelve more in the war, 24 in all.
constexpr double STEPS = 24;
constexpr int STEPS_PER_ROUND = 3;
constexpr int WAR_STEPS = 12;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

double Number(const std::vector<std::string>& parts, size_t i) {
  return i < parts.size() ? Util::NumberVal(rt::Value(parts[i])) : 0;
}

int Whole(const std::vector<std::string>& parts, size_t i) { return syscode::ToInt<int>(Number(parts, i)); }

}  // namespace

int RoundOf(const rt::Value& tag) { return syscode::IntValIn(tag["R"], 1, ROUNDS, 0); }

BracketGame ReadGame(const rt::Value& tag, int index) {
  BracketGame g;
  g.index = index;
  const std::vector<std::string> s = Split(Util::StringVal(tag["S"]));
  g.state = Whole(s, 0);
  g.gameround = Whole(s, 1);
  g.linplayer = Whole(s, 2);
  g.curplayer = Whole(s, 3);
  g.defender = Whole(s, 4);
  g.baseattack = Number(s, 5) != 0;
  for (int n = 1; n <= 3; ++n) {
    const std::string p = "P" + std::to_string(n);
    BracketSeat& seat = g.seats[static_cast<size_t>(n - 1)];
    seat.name = Util::StringVal(tag[p + "NAME"]);
    seat.avatar = Util::StringVal(tag[p + "AVATAR"]);
    seat.userid = Util::StringVal(tag[p + "ID"]);
    seat.place = syscode::IntVal(tag[p + "PLACE"]);
    const std::vector<std::string> pts = Split(Util::StringVal(tag[p + "PTS"]));
    seat.points = Number(pts, 0);
    seat.basestate = Whole(pts, 1);
  }
  return g;
}

double FillFraction(const BracketGame& game) {
  if (game.state > GAME_WAR) return 1;
  double x = 1;
  if (game.gameround >= 1) {
    // Outside the war, game round 2 with linplayer 1 is 3 * 2 + 1 = 7 of 24 steps; in the war,
    // round 2 with linplayer 3 is 9 + 12 = 21, or 0.875. Larger sums are capped at 1.
    const int p = game.linplayer < 0 ? 1 : std::min(game.linplayer, 3);
    x = STEPS_PER_ROUND * game.gameround + p;
  }
  if (game.state == GAME_WAR) x += WAR_STEPS;
  return std::min(x / STEPS, 1.0);
}

// One player of three goes on: nine first-round games put nine winners ahead of the nine seconds
// (10-18) and the nine thirds (19-27).
std::string PlaceRange(int round, int place) {
  if (round == 1) return place == 2 ? "10-18" : place == 3 ? "19-27" : "";
  if (round == 2) return place == 2 ? "4-6" : place == 3 ? "7-9" : "";
  return "";
}

std::vector<int> SeatsByPlace(const BracketGame& game) {
  // These are seat indexes, not places: seats placed 2, 3, 1 give {2, 0, 1}.
  std::vector<int> seats = {0, 1, 2};
  std::stable_sort(seats.begin(), seats.end(), [&game](int a, int b) {
    return game.seats[static_cast<size_t>(a)].place < game.seats[static_cast<size_t>(b)].place;
  });
  return seats;
}

}  // namespace minitournament
