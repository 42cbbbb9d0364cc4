// The rules of one match of three seats over a map: its states, rounds and phases in the seat
// orders of both rule sets, the areas each turn offers, occupation, castle hits and towers,
// defeat, scores, questions and tips, boosters and the end with placings and experience.
//
// The match knows no display, client or network. Its owner feeds it moves and triggers and
// turns the messages it composes into tags. A step runs at a trigger (`Step`) and, while the
// owner has marked its client ready, at every move; a step that waits for moves does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/MatchMap.h"
#include "rules/MatchTypes.h"
#include "rules/QuestionSource.h"
#include "rules/Sources.h"

namespace rules {

/// One of the three players who enter a match.
struct Entrant {
  int level = 0;
  int64_t xppoints = 0;
  int start_towers = 3;
};

struct MatchSetup {
  RuleSet rules = RuleSet::LONG;
  /// Entrant 0 is the player whose experience the match works out; 1 and 2 are its opponents.
  std::array<Entrant, SEATS> entrants;
  /// Seats the entrants in a random order instead of 0, 1, 2 in seats 1, 2, 3.
  bool random_order = false;
  /// The state to start in: 11 (the opening), 1 (castles), or 2, 3, 4, 5, 15 with the map
  /// prepared for it; 0 or below means 11.
  int start_state = 0;
  int start_round = 1;  ///< the war round of start state 4
  /// Refuses a pick of an area that the seat's command does not offer (the stand-in's rule);
  /// otherwise a pick of any area of the map is stored as it comes.
  bool refuse_unoffered = false;
};

/// What a question booster reveals.
struct BoosterAnswer {
  Booster booster = Booster::HALF;
  std::vector<int> values;  ///< HALF: two positions; ANSWERS: four percentages; AVERAGE: one value; RANGE: five
};

class Match {
 public:
  /// The match keeps references to all four; they must outlive it.
  Match(const MatchMap& map, QuestionSource& questions, RandomSource& random, const Clock& clock);

  /// Seats the entrants and starts a new match, forgetting the last one.
  void Start(const MatchSetup& setup);

  /// The owner's client has shown everything sent so far (true) or has a message to show (false).
  void SetReady(bool ready) { ready_ = ready; }
  bool ready() const { return ready_; }
  /// Runs one step of the match.
  void Step();

  // Moves, each for the seat that made it. Numbers outside their tables are ignored.
  /// Area 0 asks for a random offered area. False when the pick was ignored.
  bool Select(int seat, int area);
  bool SelectWithBooster(int seat, int area, MapBooster booster);
  void Answer(int seat, int answer);
  void Tip(int seat, int value);
  /// Marks the booster used for the seat and tells what it reveals about the current question;
  /// nothing for a map booster or when no question of its kind is open.
  std::optional<BoosterAnswer> UseBooster(int seat, Booster booster);
  /// The seat's time for its pending command ran out: a pick goes to a random offered area, an
  /// answer counts as given and wrong (0), a tip counts as given and ranks behind every other.
  void TimeOut(int seat);
  /// A seat leaves the match. With one person among robots that is the end of it: no step,
  /// move or robot goes on. A number that is no seat is ignored.
  void Leave(int seat);

  /// The messages composed since the last call, oldest first. Only the last need be sent: a
  /// newer one holds everything an older one said.
  std::vector<MatchMessage> TakeMessages();

  MatchState state() const { return state_; }
  int round() const { return round_; }
  int phase() const { return phase_; }
  RuleSet rules() const { return rules_; }
  int nextplayer() const { return nextplayer_; }
  bool left() const { return left_by_ != 0; }
  /// The seat that left, 0 none.
  int left_by() const { return left_by_; }
  /// The match has reached its end and will change no more.
  bool finished() const { return left() || (state_ == MatchState::AFTERGAME && phase_ == 1); }
  const MatchMap& map() const { return map_; }
  /// Seats 1 to 3.
  const Seat& seat(int number) const { return seats_[number - 1]; }
  const std::vector<Area>& areas() const { return areas_; }
  AreaMask available() const { return available_; }
  /// The seat of entrant 0, 1 or 2.
  int SeatOfEntrant(int entrant) const { return entrant_seats_[entrant]; }
  /// The right answer of the open questions: a position 1 to 4, and a tip value.
  int choice_good() const { return choice_good_; }
  int tip_good() const { return tip_good_; }
  /// Every change of a score since the start, in order.
  const std::vector<ScoreEntry>& ledger() const { return ledger_; }
  const Results& results() const { return results_; }
  /// The question that is open for answers or tips, null between questions.
  const ShownQuestion* open_question() const { return choice_open_ || tip_open_ ? &question_ : nullptr; }

  /// The areas that the seat may pick in the current state.
  AreaMask AvailableAreas(int seat) const;
  /// 0 when no two seats share a score above 0, 2 when two do, 3 when all three do.
  int EqualPoints() const;
  /// The place 1 to 3 of a seat.
  int CurrentPlace(int seat) const;
  /// The placings and the experience of the person's seat as the scores stand now: what the
  /// end of the match gives, and what a person who leaves it early takes away.
  GameOverResult Standing() const;
  int FreeAreaCount() const;
  int ActivePlayerCount() const;

  static constexpr int CASTLE_VALUE = 1000;
  static constexpr int FREE_AREA_VALUE = 200;
  static constexpr int WAR_AREA_VALUE = 400;
  static constexpr int OWN_AREA_BONUS = 100;
  static constexpr int DEFENCE_BONUS = 100;
  static constexpr int MAX_HITS = 3;
  static constexpr int SPREADING_ROUNDS = 6;

 private:
  Seat& SeatRef(int number) { return seats_[number - 1]; }
  bool IsSeat(int number) const { return number >= 1 && number <= SEATS; }
  Area& AreaRef(int number) { return areas_[number - 1]; }

  // The flow (MatchSteps.cpp).
  void RunPhase();
  void StepOpening();
  void StepCastles();
  void StepSpreading();
  void StepFreeAreas();
  void StepWar();
  void StepWarDuel();
  void StepWarAfter();
  void StepDuelOutcome(bool offender_right, bool defender_right);
  void StepTieBreak();
  void StepGameOver();
  void EndWar();
  void SetState(MatchState state, int round, int phase);
  void Next(int phase) { phase_ = phase; }
  void Jump(int phase);
  /// Asks the player on turn to pick an area, or picks the only one left at once; either way
  /// the match goes on at `phase`.
  void OfferPick(int phase);
  int LastRound() const;
  void CalculateNextPlayer();
  int RotationPlayer(int round, int turn);
  void CalculateLastRoundAttackOrder();

  // Start and output (Match.cpp).
  void InitStartState(int start_state, int start_round);
  void SeatEntrants(bool random_order);
  void Message(MatchMessage::Kind kind = MatchMessage::Kind::FULL);
  void SetCommand(int seat, PendingCommand command);
  void SetSelectCommand(int seat, bool map_boosters = true);
  void ClearCommand(int seat) { SeatRef(seat).pending.command = Command::NONE; }
  void ResetSelections();
  /// A phase that opens with a tip question starts with no turn, no picks and no results.
  void StartTipPhase();
  /// Before the war a pick can only claim a free area; one of an owned area is ignored.
  bool ClaimsOnlyFreeAreas() const;

  // The map (MatchAreas.cpp).
  AreaMask OwnedBy(int seat) const;
  AreaMask NeighboursOfSet(AreaMask set) const;
  int RandomSelectArea(AreaMask mask);
  void SetArea(int area, int seat, int value);
  void OccupyArea(int area, int seat);
  void DefeatPlayer(int offender, int defender);
  void Score(int seat, ScoreReason reason, int64_t delta, int area = 0, int other = 0);

  // Questions (MatchQuestions.cpp).
  void SelectChoiceQuestion();
  void SelectTipQuestion();
  void PrepareAnswers();
  void TipOrMiss(int seat, int value, bool missed);
  void RecordTip(int seat, int value, bool missed);
  int AnswersFrom(uint32_t seat_mask) const;
  AnswerResult MakeAnswerResult() const;
  TipInfo MakeTipInfo(bool with_values) const;
  TipResult MakeTipResult() const;
  /// Ends the open tip question: the next message carries its values and its result alone.
  void CloseTip();
  bool IsRight(int seat) const { return seat >= 1 && seats_[seat - 1].answer == choice_good_; }
  void GameOver();

  const MatchMap& map_;
  QuestionSource& questions_;
  RandomSource& random_;
  const Clock& clock_;

  MatchSetup setup_;
  std::array<int, SEATS> entrant_seats_{1, 2, 3};
  std::array<int, SEATS + 1> seat_entrants_{0, 0, 1, 2};
  std::array<Seat, SEATS> seats_;
  std::vector<Area> areas_;
  std::vector<ScoreEntry> ledger_;
  std::vector<MatchMessage> outbox_;

  MatchState state_ = MatchState::NONE;
  RuleSet rules_ = RuleSet::LONG;
  int round_ = 0;
  int phase_ = 0;
  int lpnum_ = 0;
  int nextplayer_ = 0;
  int offender_ = 0;
  int defender_ = 0;
  int attacked_ = 0;
  bool ready_ = false;
  int left_by_ = 0;
  bool started_ = false;
  bool send_players_ = true;
  bool send_question_ = false;
  bool send_player_record_ = false;
  uint32_t command_serial_ = 0;
  AreaMask available_ = 0;
  AreaMask asked_ = 0;  // seats asked the open question, bit n − 1 for seat n
  std::string warorder_;
  std::string freeareas_win_order_;
  int tip_winner_ = 0, tip_second_ = 0;  // of the last free-area tip round

  ShownQuestion question_;
  bool choice_open_ = false, tip_open_ = false;
  int choice_good_ = -1;
  int tip_good_ = 0;
  std::array<int, 4> answer_ratios_{};
  std::array<int, 2> double_chance_{};
  int64_t tip_start_ = 0;
  std::vector<int> tip_order_, tip_win_order_;
  Results results_;
};

}  // namespace rules
