// The flow of a match: one step per trigger, by state and phase.
#include <algorithm>
#include <numeric>

#include "rules/Match.h"

namespace rules {
namespace {

constexpr int SHORT_WAR_ROUNDS = 4;
constexpr int LONG_WAR_ROUNDS = 6;
// Three rounds of three turns come before it, one digit each.
constexpr size_t LAST_ROUND_ORDER_AT = 9;  // where the fourth war round's order stands in the war order

// The same bit layout that AnswersFrom tests.
uint32_t SeatBit(int seat) { return 1u << (seat - 1); }

}  // namespace

// Expects nextplayer_ to be set. A single possible area is picked for the seat and `phase` runs at
// once, with no command or message; otherwise the seat gets a command and `phase` waits for a
// later trigger.
void Match::OfferPick(int phase) {
  available_ = AvailableAreas(nextplayer_);
  if (MatchMap::Count(available_) == 1) {
    SeatRef(nextplayer_).selection = RandomSelectArea(available_);
    return Jump(phase);
  }
  SetSelectCommand(nextplayer_);
  Message();
  Next(phase);
}

// A phase that still lacks a pick or an answer returns without changing phase_, so the next
// trigger simply checks again.
void Match::Step() {
  if (!started_ || left()) return;
  RunPhase();
}

// Runs the target phase within the same trigger, where Next leaves it for a later one.
void Match::Jump(int phase) {
  phase_ = phase;
  RunPhase();
}

void Match::RunPhase() {
  switch (state_) {
    case MatchState::PREPAREGAME: return StepOpening();
    case MatchState::SELECTBASE: return StepCastles();
    case MatchState::SPREADING: return StepSpreading();
    case MatchState::FREEAREAS: return StepFreeAreas();
    case MatchState::WAR: return StepWar();
    case MatchState::WAROVER: return StepTieBreak();
    case MatchState::GAMEOVER:
    case MatchState::AFTERGAME: return StepGameOver();
    case MatchState::NONE: return;  // a state of no flow: nothing happens
  }
}

void Match::StepOpening() {
  Message();
  SetState(MatchState::SELECTBASE, 0, 0);
}

// Under the long rules each seat goes through phase 1, the command, and phase 3, the placing.
// Under the short rules phase 3 draws the area itself and repeats for each seat.
void Match::StepCastles() {
  const bool chosen = rules_ == RuleSet::LONG;
  switch (phase_) {
    case 0:
      Message();
      lpnum_ = 1;
      return Next(chosen ? 1 : 3);
    case 1:
      nextplayer_ = lpnum_;
      SetSelectCommand(nextplayer_, false);
      Message();
      return Next(3);
    case 3: {
      nextplayer_ = lpnum_;
      Seat& s = SeatRef(nextplayer_);
      if (!chosen) {
        available_ = AvailableAreas(nextplayer_);
        s.selection = RandomSelectArea(available_);
      }
      if (s.selection == 0) return;
      if (AreaRef(s.selection).owner != 0) {  // a castle goes on a free area only
        s.selection = 0;
        // The pick is cleared first, or phase 3 would find the same taken area again. Phase 1 then
        // asks the same seat anew, as lpnum_ has not moved.
        if (chosen) Jump(1);
        return;
      }
      SetArea(s.selection, nextplayer_, CASTLE_VALUE);
      Message();
      ++lpnum_;
      if (lpnum_ > SEATS) return SetState(chosen ? MatchState::SPREADING : MatchState::FREEAREAS, 1, 0);
      return Next(chosen ? 1 : 3);
    }
    default: return;
  }
}

// One round: the seats pick in turn (1 and 3), all answer one question (4 and 5), the answer is
// shown (6) and the picks are settled (7). Until phase 7 a pick is only a wish and changes no
// owner.
void Match::StepSpreading() {
  switch (phase_) {
    case 0:
      // CalculateNextPlayer counts lpnum_ up before it reads the rotation, so 0 leads to turn 1.
      lpnum_ = nextplayer_ = 0;
      ResetSelections();
      Message();
      return Next(1);
    case 1: CalculateNextPlayer(); return OfferPick(3);
    case 3:
      if (SeatRef(nextplayer_).selection == 0) return;
      Message();
      return Next(std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.selection != 0; }) ? 4 : 1);
    case 4:
      SelectChoiceQuestion();
      PrepareAnswers();
      for (int seat = 1; seat <= SEATS; ++seat) SetCommand(seat, {.command = Command::ANSWER});
      asked_ = SeatBit(1) | SeatBit(2) | SeatBit(3);
      Message();
      return Next(5);
    case 5:
      if (AnswersFrom(asked_) < std::min(SEATS, FreeAreaCount())) return;
      return Jump(6);
    case 6:
      results_ = {};
      results_.answer = MakeAnswerResult();
      // Closed before the message goes out, so HALF and ANSWERS are refused once the right answer
      // is known.
      choice_open_ = false;
      Message();
      return Next(7);
    case 7: {
      results_ = {};
      for (int seat = 1; seat <= SEATS; ++seat) {
        const Seat& s = SeatRef(seat);
        // A seat that answered wrong gets nothing, and its area stays free for later.
        if (s.selection != 0 && IsRight(seat)) OccupyArea(s.selection, seat);
      }
      Message();
      const int free = FreeAreaCount();
      if (free == 0) return SetState(MatchState::WAR, 1, 0);
      // Another round needs a free area for each seat: with 2 left, or after the last spreading
      // round, the rest is given out by tips.
      if (free < SEATS || round_ >= SPREADING_ROUNDS) return SetState(MatchState::FREEAREAS, 1, 0);
      return SetState(MatchState::SPREADING, round_ + 1, 0);
    }
    default: return;
  }
}

// Each round asks one tip question. Under the long rules its winner takes one area; under the
// short rules the winner takes two and the second one, as long as free areas remain.
void Match::StepFreeAreas() {
  const bool three_turns = rules_ == RuleSet::SHORT;
  switch (phase_) {
    case 0:
      StartTipPhase();
      Message();
      return Next(1);
    case 1:
      SelectTipQuestion();
      PrepareAnswers();
      for (int seat = 1; seat <= SEATS; ++seat) SetCommand(seat, {.command = Command::TIP, .all_three = true});
      asked_ = SeatBit(1) | SeatBit(2) | SeatBit(3);
      Message();
      return Next(2);
    case 2:
      // A missed tip is in tip_order_ too, so three entries come together even if a seat stays
      // silent. Phase 3 relies on this when it reads the first two places.
      if (tip_order_.size() < SEATS) return;
      return Jump(3);
    case 3:
      CloseTip();
      tip_winner_ = tip_win_order_[0];
      tip_second_ = tip_win_order_[1];
      nextplayer_ = tip_winner_;
      lpnum_ = 1;
      // One digit for each area won: winner 2 and second 3 add "223" under the short rules, "2"
      // under the long ones.
      freeareas_win_order_ += static_cast<char>('0' + tip_winner_);
      if (three_turns) {
        freeareas_win_order_ += static_cast<char>('0' + tip_winner_);
        freeareas_win_order_ += static_cast<char>('0' + tip_second_);
      }
      Message();
      return Next(4);
    case 4:
      results_ = {};
      // Phase 5 takes any selection other than 0 as the new pick, so the winner's first area must
      // be cleared before the second turn.
      ResetSelections();
      return OfferPick(5);
    case 5: {
      const int area = SeatRef(nextplayer_).selection;
      if (area == 0) return;
      OccupyArea(area, nextplayer_);
      return Jump(6);
    }
    case 6:
      Message();
      if (FreeAreaCount() == 0) return SetState(MatchState::WAR, 1, 0);
      if (!three_turns) return SetState(MatchState::FREEAREAS, round_ + 1, 0);
      ++lpnum_;
      if (lpnum_ > SEATS) return SetState(MatchState::FREEAREAS, round_ + 1, 0);
      nextplayer_ = lpnum_ == 2 ? tip_winner_ : tip_second_;
      return Next(4);
    default: return;
  }
}

// Phases 0 to 3 choose the attacker and the target. Higher ones fall through to StepWarDuel and
// from there to StepWarAfter.
void Match::StepWar() {
  switch (phase_) {
    case 0:
      lpnum_ = 0;
      CalculateNextPlayer();
      ResetSelections();
      results_ = {};
      if (nextplayer_ == 0) return EndWar();  // a start round past the last
      Message();
      return Next(1);
    case 1:
      ResetSelections();
      SetSelectCommand(nextplayer_);
      Message();
      return Next(2);
    case 2: {
      const int area = SeatRef(nextplayer_).selection;
      if (area == 0) return;
      offender_ = nextplayer_;
      attacked_ = area;
      // May be the attacker itself, when it picks its own castle to rebuild.
      defender_ = AreaRef(area).owner;
      if (defender_ == 0) {  // a free area left in war is simply taken
        OccupyArea(area, offender_);
        return Jump(21);
      }
      return Jump(3);
    }
    case 3: Message(); return Next(4);
    default: return StepWarDuel();
  }
}

// The duel of a war turn: a question, and a tip duel when both sides are right.
void Match::StepWarDuel() {
  switch (phase_) {
    case 4:
      SelectChoiceQuestion();
      PrepareAnswers();
      SetCommand(offender_, {.command = Command::ANSWER, .opponent = defender_});
      // When a seat rebuilds its own castle there is one command only, and the two bits of asked_
      // fall together.
      if (defender_ != offender_) SetCommand(defender_, {.command = Command::ANSWER, .opponent = offender_});
      asked_ = SeatBit(offender_) | SeatBit(defender_);
      Message();
      return Next(5);
    case 5:
      if (SeatRef(offender_).answer < 0 || SeatRef(defender_).answer < 0) return;
      return Jump(6);
    case 6:
      results_ = {};
      results_.answer = MakeAnswerResult();
      choice_open_ = false;
      Message();
      return StepDuelOutcome(IsRight(offender_), IsRight(defender_));
    case 10:
      results_ = {};
      SelectTipQuestion();
      PrepareAnswers();
      SetCommand(offender_, {.command = Command::TIP});
      SetCommand(defender_, {.command = Command::TIP});
      asked_ = SeatBit(offender_) | SeatBit(defender_);
      Message();
      return Next(11);
    case 11:
      // Two different seats are certain here, because StepDuelOutcome sends a rebuilding seat to
      // phase 17 before it can choose phase 10.
      if (tip_order_.size() < 2) return;
      return Jump(12);
    case 12:
      CloseTip();
      Message();
      // A tip duel won by the attacker counts as if the defender had answered wrong, so the attack
      // takes effect through the same code.
      if (tip_win_order_[0] == offender_) return StepDuelOutcome(true, false);
      Score(defender_, ScoreReason::DEFENDED, DEFENCE_BONUS, attacked_, offender_);
      return Next(21);
    default: return StepWarAfter();
  }
}

// What follows a duel: a castle hit or a defeat, a rebuilt tower, a fortress, the next turn.
void Match::StepWarAfter() {
  switch (phase_) {
    case 15:
      results_ = {};
      Message();
      // With hits still to go, phase 4 asks the same two seats again over the same area. A fallen
      // fortress also leads here, with basestate unchanged.
      if (SeatRef(defender_).basestate >= MAX_HITS) {
        DefeatPlayer(offender_, defender_);
        return Next(21);
      }
      return Next(4);
    case 17:
      results_ = {};
      Message();
      // Each right answer mends one hit, and the questions go on until none is left or an answer
      // is wrong.
      return Next(SeatRef(offender_).basestate > 0 ? 4 : 21);
    case 19:
      results_ = {};
      Message();
      return Next(1);
    case 21: {
      results_ = {};
      Message();
      // Kept because CalculateNextPlayer may raise round_. A new round goes through phase 0, which
      // rewinds lpnum_ and finds its first player again; within a round phase 1 is enough.
      const int round = round_;
      CalculateNextPlayer();
      if (ActivePlayerCount() < 2 || round_ > LastRound() || nextplayer_ == 0) return EndWar();
      return Next(round_ != round ? 0 : 1);
    }
    default: return;
  }
}

void Match::StepDuelOutcome(bool offender_right, bool defender_right) {
  if (!offender_right) {
    if (defender_right) Score(defender_, ScoreReason::DEFENDED, DEFENCE_BONUS, attacked_, offender_);
    return Next(21);
  }
  Seat& defender = SeatRef(defender_);
  // Has to come before the test of defender_right: both flags describe the same seat here, so a
  // right answer would otherwise start a tip duel of the seat with itself.
  if (offender_ == defender_) {  // the player picked its own castle to rebuild it
    defender.basestate = std::max(0, defender.basestate - 1);
    return Next(17);
  }
  if (defender_right) return Next(10);
  Area& area = AreaRef(attacked_);
  // A fortress is lost first and shields what stands behind it. A castle then takes a hit instead
  // of changing hands; a plain area is conquered at once.
  if (area.fortress) {
    area.fortress = false;
    return Next(15);
  }
  if (area.base) {
    ++defender.basestate;
    return Next(15);
  }
  OccupyArea(attacked_, offender_);
  return Next(21);
}

void Match::EndWar() { SetState(EqualPoints() > 0 ? MatchState::WAROVER : MatchState::GAMEOVER, 0, 0); }

void Match::StepTieBreak() {
  switch (phase_) {
    case 0:
      StartTipPhase();
      Message();
      return Next(1);
    case 1:
      SelectTipQuestion();
      PrepareAnswers();
      asked_ = 0;
      for (int seat = 1; seat <= SEATS; ++seat) {
        const int64_t points = SeatRef(seat).points;
        // Seats with 0 points never count as tied: of 2400, 2400 and 0 only the first two are
        // asked.
        const bool tied = points > 0 && std::any_of(seats_.begin(), seats_.end(), [&](const Seat& other) {
                            return other.number != seat && other.points == points;
                          });
        if (!tied) continue;
        SetCommand(seat, {.command = Command::TIP});
        asked_ |= SeatBit(seat);
      }
      Message();
      return Next(2);
    case 2:
      if (static_cast<int>(tip_order_.size()) < EqualPoints()) return;
      return Jump(3);
    case 3: {
      // Read before Score changes the points, since the second award depends on it. Three seats at
      // 2400 end at 2420, 2410 and 2400.
      const bool three = EqualPoints() == 3;
      CloseTip();
      Score(tip_win_order_[0], ScoreReason::TIE_BREAK_FIRST, three ? 20 : 10);
      if (three) Score(tip_win_order_[1], ScoreReason::TIE_BREAK_SECOND, 10);
      Message();
      return SetState(MatchState::GAMEOVER, 0, 0);
    }
    default: return;
  }
}

void Match::StepGameOver() {
  if (state_ == MatchState::GAMEOVER) {
    GameOver();
    Message();
    return SetState(MatchState::AFTERGAME, 0, 0);
  }
  // Phase 1 has no branch, so later triggers do nothing.
  if (phase_ == 0) {
    Message();  // the result once more
    Next(1);
  }
}

int Match::LastRound() const {
  if (state_ == MatchState::SPREADING) return SPREADING_ROUNDS;
  return rules_ == RuleSet::LONG ? LONG_WAR_ROUNDS : SHORT_WAR_ROUNDS;
}

// Moves on to the next seat that still plays, passing over defeated seats and turns without a
// seat. After round 2, turn 3 comes round 3, turn 1. nextplayer_ is 0 once the rounds are used up.
void Match::CalculateNextPlayer() {
  while (round_ <= LastRound()) {
    if (++lpnum_ > SEATS) {
      ++round_;
      lpnum_ = 1;
      if (round_ > LastRound()) break;
    }
    nextplayer_ = RotationPlayer(round_, lpnum_);
    if (nextplayer_ > 0 && !SeatRef(nextplayer_).passive) return;
  }
  nextplayer_ = 0;
}

int Match::RotationPlayer(int round, int turn) {
  static constexpr std::string_view ROTATION = "123231312132213321";
  // Round 2, turn 1 gives 3, and the digit there in ROTATION is 2.
  const size_t at = static_cast<size_t>((round - 1) * SEATS + turn - 1);
  if (state_ == MatchState::SPREADING) return at < ROTATION.size() ? ROTATION[at] - '0' : 0;
  // A '4' marks an order not yet settled. It is replaced when round 4 is first looked up, so the
  // points at that moment decide.
  if (round == 4 && warorder_.size() > LAST_ROUND_ORDER_AT && warorder_[LAST_ROUND_ORDER_AT] == '4')
    CalculateLastRoundAttackOrder();
  if (at >= warorder_.size()) return 0;
  const int seat = warorder_[at] - '0';
  return IsSeat(seat) ? seat : 0;
}

void Match::CalculateLastRoundAttackOrder() {
  std::array<int, SEATS> order{1, 2, 3};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return SeatRef(a).points > SeatRef(b).points; });
  // Cuts off the mark, so the order is worked out once. With 2000, 3000 and 2000 points "213" is
  // appended; equal points keep seat order.
  warorder_.resize(LAST_ROUND_ORDER_AT);
  for (int seat : order) warorder_ += static_cast<char>('0' + seat);
}

}  // namespace rules
