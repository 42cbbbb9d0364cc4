// The tags of a stand-in match, in the form that the client's match, question and result
// readers take: the match state, the players, the pending command, the question with its
// booster offers, the results, and the game over with the division, the level change and a
// broken series. Each element ends in CR LF, as every element of the game server's answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "questions/Question.h"
#include "rules/MatchTypes.h"

namespace standin {

/// A player of the match as the players tag names it.
/// A game of a mini tournament: its round (0 for none), whether the player's tournament is over
/// with it, and the prize.
struct MiniResult {
  int round = 0;
  bool finished = false;
  int64_t prize_xp = 0;
};

struct MatchEntrant {
  int64_t id = 0;
  std::string name;
  int64_t xp = 0;
  int level = 0;
  int64_t gamecount = 0;
  std::string country;
  int castle_level = 1;
  std::string avatar;  ///< an avatar definition, empty for none
  int soldier = 1;
  int league = 1;
};

/// What the question tag offers of a booster: its price in gold, from stock, or why not.
enum BoosterOffer : int {
  OFFER_IN_STOCK = 0,
  OFFER_USED = -2,
  OFFER_NO_GOLD = -3,
  OFFER_LOCKED = -5,
};

/// The player's own counts of one match for the result window.
struct MatchCounts {
  int answers = 0, right = 0;
  int tips = 0, tips_won = 0;
  int rated_tips = 0, accuracy_total = 0;
};

class MatchTags {
 public:
  MatchTags() = delete;

  static constexpr const char* SCREEN_PREFIX = "MAP_";
  /// The kinds of room a match is played from, as the state tag names them.
  static constexpr const char* ROOM_TYPE_COMPETITION = "C";
  static constexpr const char* ROOM_TYPE_FRIENDLY = "F";
  /// The chat state bit of a player who has switched the chat off.
  static constexpr int CHAT_OFF = 8;

  static std::string State(const rules::MatchMessage& m, const std::string& screen, int own_seat,
                           const std::array<int, rules::SEATS>& chat, const char* room_type = ROOM_TYPE_COMPETITION);
  /// `entrants` by seat 1 to 3.
  static std::string Players(const std::array<MatchEntrant, rules::SEATS>& seats, int own_seat, rules::RuleSet rules,
                             int64_t game_id, int room);
  /// The own seat's command; `map_boosters` is the object text of the map booster prices, or empty.
  static std::string Command(const rules::PendingCommand& command, int64_t seconds, const std::string& map_boosters);
  /// `offers` are the two boosters' offers of the question's kind (HALF and ANSWERS, or AVERAGE and RANGE).
  static std::string Question(const rules::ShownQuestion& q, const questions::Question* source,
                              const std::array<int, 2>& offers);
  static std::string Results(const rules::Results& results);
  static std::string Message(int from, const std::string& text);
  static std::string Reconnect();

  static std::string GameOver(const rules::GameOverResult& over, int room, const MatchCounts& counts, int64_t gold,
                              const MiniResult& mini = {});
  struct DivisionLine {
    int64_t uid;
    int64_t xp;
    int level;
  };
  /// The division of the player's league, best first, with the places that rise and fall.
  static std::string Division(std::vector<DivisionLine> lines, int up, int down);

  /// The match in which the player's win series broke, with what saving it would bring.
  struct Broken {
    int64_t game_id = 0;
    int place = 0;
    int64_t points = 0;
    double share = 0;
    int opponents_level = 0;
    int own_seat = 0, opp1 = 0, opp2 = 0;
    std::array<MatchEntrant, 2> opponents;
    std::array<int, 2> opponent_places{};
    std::array<int64_t, 2> opponent_points{};
    std::array<double, 2> opponent_shares{};
    int64_t xp = 0;
    int64_t series = 0, noloss = 0;
    rules::ExperienceGain saved;
    int64_t price = 0;
    MatchCounts counts;
  };
  static std::string BrokenSeries(const Broken& broken);

  /// A question the player marked as wrong, handed back for the report.
  static std::string WrongQuestion(const questions::Question& q);
};

}  // namespace standin
