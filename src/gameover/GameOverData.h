// The record of one match result as the result window shows it: the player's place and how the
// experience gain was made up (base, conquer, opponent, series and clan bonuses), the placings,
// the two opponents with their scores and shares, and the answer and tip counts. It is built
// from the window's properties: from the match's `GAMEOVER` tag and player records, or from a
// `BROKENSERIES` tag on the village screen; the save record is the same result as it stands when
// the broken series is saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace syscode {
struct MyData;
}

namespace gameover {

/// One opponent of the result.
struct GameOverOpponent {
  /// Robots have negative ids.
  int64_t userid = 0;
  /// 1 to 3; 0 when none was given.
  int place = 0;
  double basexp = 0;
  std::string name;
  double xplevel = 0;
  double points = 0;
  /// The share of the three scores, 0 to 1.
  double ppp = 0;
  double pppxp = 0;
};

struct GameOverRecord {
  static constexpr int PLACES = 3;

  int place = 0;
  double basexp = 0;
  double points = 0;
  /// The player's share of the three scores, 0 to 1.
  double pointpercent = 0;
  double pppxp = 0;
  double opplevel = 0;
  double opplevelxp = 0;
  double xpcw = 0;
  double xpcw2 = 0;
  double curcwins = 0;
  double curcwins2 = 0;
  double allylevel = 0;
  double allyxp = 0;
  /// The total gain as the server wrote it.
  std::string xp;
  double mt_prize_xp = 0;
  /// The latest matches, newest first: the place in the two low bits, 8 a marker bit.
  std::vector<int> lastplaces;
  int iam = 0;
  int opp1 = 0;
  int opp2 = 0;
  /// The player number in each place 1 to 3; entry 0 is no place.
  std::array<int, PLACES + 1> placings{};
  std::array<GameOverOpponent, 2> opp;
  double answercount = 0;
  double goodanswers = 0;
  double tipcount = 0;
  double tipwins = 0;
  double tipvepcount = 0;
  double tipveptotal = 0;

  /// The place of a player number in `placings`, 0 when it has none.
  int PlaceOf(int player) const;
  /// `xp` as a whole number; a text that is no number gives 0.
  int32_t XpGain() const;
};

class GameOverData {
 public:
  GameOverData() = delete;

  /// The base experience of a place: 300, 200, 100; 0 for no place.
  static double BaseXp(int place);
  /// From the properties of a window the match opened (`type` "GAME").
  static GameOverRecord FromMatch(const rt::Value& prop, const syscode::MyData& me);
  /// From the properties of a window opened on the village screen for a `BROKENSERIES` tag.
  static GameOverRecord FromVillage(const rt::Value& prop, const syscode::MyData& me);
  /// The record for the properties' type.
  static GameOverRecord FromProperties(const rt::Value& prop, const syscode::MyData& me);
  /// The result as it stands when the series is saved, from the held `BROKENSERIES` tag's `CALC`.
  static GameOverRecord SaveRecord(const rt::Value& prop, const rt::Value& brokenseries, const syscode::MyData& me);
  /// The translated display name of robot n.
  static std::string BotFakeName(int64_t n);
  /// The player record number n (1 to 3) of the properties' `players`, a list by player number
  /// or a record keyed by it; absent for another number.
  static const rt::Value& PlayerOf(const rt::Value& prop, int n);
  /// Field `index` of a comma-separated attribute as a number, 0 when absent.
  static double Field(const rt::Value& tag, const char* name, size_t index);
};

}  // namespace gameover
