/*
 * Starts a match, takes in the players' moves and composes the messages that report it. Start
 * seats the entrants, resets the map and puts the match into its first state, preparing castles
 * and areas when it begins later. A move is checked against the pending command or the open
 * question, clears that command, stores its value on the seat and runs a step if the owner is
 * ready. Messages copy the current state into an outbox that the owner empties. Once a seat has
 * left, moves are ignored.
 */
#include "rules/Match.h"

#include <algorithm>
#include <utility>

namespace rules {
namespace {

constexpr const char* ROTATION = "123231312132213321";
constexpr const char* WARORDER_START = "123231312444";
constexpr int64_t PREPARED_TIE = 2400;  // the scores of the tie-break start state

}  // namespace

Match::Match(const MatchMap& map, QuestionSource& questions, RandomSource& random, const Clock& clock)
    : map_(map), questions_(questions), random_(random), clock_(clock) {}

void Match::Start(const MatchSetup& setup) {
  setup_ = setup;
  rules_ = setup.rules;
  started_ = true;
  left_by_ = 0;
  send_players_ = true;
  send_question_ = false;
  send_player_record_ = false;
  results_ = {};
  freeareas_win_order_.clear();
  ledger_.clear();
  outbox_.clear();
  lpnum_ = nextplayer_ = offender_ = defender_ = attacked_ = 0;
  available_ = 0;
  asked_ = 0;
  choice_open_ = tip_open_ = false;
  choice_good_ = -1;
  tip_good_ = 0;
  // The order matters: seating fills the tables that InitStartState reads for the towers, and the
  // areas must exist before it can place castles.
  SeatEntrants(setup.random_order);
  areas_.assign(map_.area_count(), Area{});
  for (int n = 1; n <= map_.area_count(); ++n) AreaRef(n).number = n;
  InitStartState(setup.start_state, setup.start_round);
}

// Deals the entrants out of a shrinking list, so each gets exactly one seat. Both lookup tables
// are written together and stay inverse to each other. In random order the source is drawn from
// three times, even for the last entrant, which matters when a seed is replayed.
void Match::SeatEntrants(bool random_order) {
  std::vector<int> waiting{0, 1, 2};
  for (int seat = 1; seat <= SEATS; ++seat) {
    size_t pick = 0;
    if (random_order) pick = static_cast<size_t>(random_.Between(0, static_cast<int>(waiting.size()) - 1));
    const int entrant = waiting[pick];
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(pick));
    entrant_seats_[entrant] = seat;
    seat_entrants_[seat] = entrant;
    Seat& s = SeatRef(seat);
    s = Seat{};
    s.number = seat;
  }
}

void Match::InitStartState(int start_state, int start_round) {
  warorder_ = rules_ == RuleSet::LONG ? ROTATION : WARORDER_START;
  for (int seat = 1; seat <= SEATS; ++seat) {
    // The base state counts hits taken, the reverse of towers: 3 towers give 0, 1 tower gives 2.
    // The clamp keeps an entrant from starting with a castle that has no tower left.
    const int towers = std::clamp(setup_.entrants[seat_entrants_[seat]].start_towers, 1, MAX_HITS);
    SeatRef(seat).basestate = MAX_HITS - towers;
  }
  if (start_state <= 0) start_state = static_cast<int>(MatchState::PREPAREGAME);
  if (start_state == static_cast<int>(MatchState::PREPAREGAME)) return SetState(MatchState::PREPAREGAME, 1, 0);
  if (start_state == static_cast<int>(MatchState::SELECTBASE)) return SetState(MatchState::SELECTBASE, 0, 0);
  // Later start states begin on a prepared map: castles first, then the free areas shared out.
  state_ = MatchState::SELECTBASE;
  // AvailableAreas reads state_, which is why it was set first. Each castle is placed before the
  // next pick, so later seats are kept away from it while the map has room.
  for (int seat = 1; seat <= SEATS; ++seat) SetArea(RandomSelectArea(AvailableAreas(seat)), seat, CASTLE_VALUE);
  if (start_state == static_cast<int>(MatchState::SPREADING)) return SetState(MatchState::SPREADING, 1, 0);
  if (start_state == static_cast<int>(MatchState::FREEAREAS)) return SetState(MatchState::FREEAREAS, 1, 0);
  state_ = MatchState::FREEAREAS;
  // Each area goes to a random seat, next to its own land where possible, so the seats may end
  // with unequal shares. SetArea also scores them: on 20 areas the three castles and 17 free areas
  // bring 3 · 1000 + 17 · 200 = 6400 points in all.
  while (FreeAreaCount() > 0) {
    const int seat = random_.Between(1, SEATS);
    const int area = RandomSelectArea(AvailableAreas(seat));
    if (area > 0) SetArea(area, seat, FREE_AREA_VALUE);
  }
  switch (static_cast<MatchState>(start_state)) {
    case MatchState::WAR:
      // Seat 1 begins with two hits on its castle, whatever towers its entrant was given.
      SeatRef(1).basestate = MAX_HITS - 1;
      return SetState(MatchState::WAR, std::max(1, start_round), 0);
    case MatchState::WAROVER:
      // A prepared tie: the scores are set, not earned, so the ledger starts from them.
      for (int seat = 1; seat <= SEATS; ++seat) Score(seat, ScoreReason::PREPARED, PREPARED_TIE - SeatRef(seat).points);
      return SetState(MatchState::WAROVER, 1, 0);
    case MatchState::GAMEOVER:
      // The prepared scores are 1000 plus multiples of 200, so adding 20 and 10 parts any tie and
      // cannot create a new one.
      if (EqualPoints() > 0) {
        Score(1, ScoreReason::TIE_BREAK_FIRST, 20);
        Score(2, ScoreReason::TIE_BREAK_SECOND, 10);
      }
      return SetState(MatchState::GAMEOVER, 0, 0);
    default: return SetState(static_cast<MatchState>(start_state), 1, 0);
  }
}

void Match::SetState(MatchState state, int round, int phase) {
  state_ = state;
  round_ = round;
  phase_ = phase;
}

// Takes a seat's pick. Every check comes before the command is cleared, so an ignored pick leaves
// the seat still being asked.
bool Match::Select(int seat, int area) {
  if (!started_ || left() || !IsSeat(seat)) return false;
  if (area != 0 && !map_.IsArea(area)) return false;
  if (area != 0 && ClaimsOnlyFreeAreas() && AreaRef(area).owner != 0) return false;
  Seat& s = SeatRef(seat);
  if (setup_.refuse_unoffered && area != 0 &&
      (s.pending.command != Command::SELECT || !(s.pending.available & MatchMap::Bit(area))))
    return false;
  ClearCommand(seat);
  // Draws from the areas offered by the last SetSelectCommand; with none offered the selection
  // stays 0.
  if (area == 0) area = RandomSelectArea(available_);
  s.selection = area;
  if (ready_) Step();
  return true;
}

// Without a booster or without an area this is a plain Select, and no booster is marked as used.
bool Match::SelectWithBooster(int seat, int area, MapBooster booster) {
  if (booster == MapBooster::NONE || area == 0) return Select(seat, area);
  if (!started_ || left() || !IsSeat(seat) || !map_.IsArea(area)) return false;
  if (ClaimsOnlyFreeAreas() && AreaRef(area).owner != 0) return false;
  Seat& s = SeatRef(seat);
  // The airborne attack reaches any area, a fortress goes on one of the seat's own, and the
  // subject booster keeps to what is offered.
  const bool own = AreaRef(area).owner == seat;
  const bool offered = booster == MapBooster::AIRBORNE || (booster == MapBooster::FORTRESS && own) ||
                       (s.pending.available & MatchMap::Bit(area)) != 0;
  if (setup_.refuse_unoffered && (s.pending.command != Command::SELECT || !offered)) return false;
  ClearCommand(seat);
  s.selection = area;
  switch (booster) {
    case MapBooster::FORTRESS:
      // A fortress is built in a war turn, after which the same seat picks again.
      if (state_ == MatchState::WAR && phase_ == 2 && seat == nextplayer_) {
        AreaRef(area).fortress = true;
        s.used_boosters |= static_cast<int>(Booster::FORTRESS);
        // The phase has to move before the step below, which then goes on from 19 instead of
        // treating the pick as an attack.
        phase_ = 19;
      }
      break;
    case MapBooster::AIRBORNE: s.used_boosters |= static_cast<int>(Booster::AIRBORNE); break;
    case MapBooster::SUBJECT: s.used_boosters |= static_cast<int>(Booster::SUBJECT); break;
    case MapBooster::NONE: break;
  }
  if (ready_) Step();
  return true;
}

void Match::Answer(int seat, int answer) {
  // IsSeat is tested before the shift, which would be undefined for seat 0. Seat 2 is bit 1, mask
  // 2.
  if (!started_ || left() || !IsSeat(seat) || !(asked_ & (1u << (seat - 1))) || !choice_open_) return;
  ClearCommand(seat);
  SeatRef(seat).answer = answer;
  if (ready_) Step();
}

// Plays the missing move through the same methods as a real one, so the command is cleared and the
// match steps on as usual. With nothing pending it does nothing.
void Match::TimeOut(int seat) {
  if (!started_ || left() || !IsSeat(seat)) return;
  switch (SeatRef(seat).pending.command) {
    case Command::SELECT: Select(seat, 0); return;
    case Command::ANSWER: Answer(seat, 0); return;
    case Command::TIP: TipOrMiss(seat, 0, true); return;
    case Command::NONE: return;
  }
}

void Match::Tip(int seat, int value) { TipOrMiss(seat, value, false); }

void Match::TipOrMiss(int seat, int value, bool missed) {
  if (!started_ || left() || !IsSeat(seat) || !(asked_ & (1u << (seat - 1))) || !tip_open_) return;
  ClearCommand(seat);
  RecordTip(seat, value, missed);
  // A half message carries only the results, so older ones are dropped and the tip information
  // goes out alone.
  results_.answer.reset();
  results_.tip_result.reset();
  results_.game_over.reset();
  results_.tip_info = MakeTipInfo(false);
  Message(MatchMessage::Kind::HALF);
  if (ready_) Step();
}

bool Match::ClaimsOnlyFreeAreas() const {
  return state_ == MatchState::SELECTBASE || state_ == MatchState::SPREADING || state_ == MatchState::FREEAREAS;
}

void Match::Leave(int seat) {
  if (!IsSeat(seat)) return;
  left_by_ = seat;
  // Clearing every command leaves no seat waiting for a move that would be ignored anyway.
  for (Seat& s : seats_) s.pending = PendingCommand{};
}

std::vector<MatchMessage> Match::TakeMessages() { return std::exchange(outbox_, {}); }

void Match::ResetSelections() {
  for (Seat& s : seats_) s.selection = 0;
  available_ = 0;
}

void Match::StartTipPhase() {
  lpnum_ = nextplayer_ = 0;
  ResetSelections();
  results_ = {};
}

void Match::SetCommand(int seat, PendingCommand command) {
  // The serial grows with every command and is not reset by Start, so two commands of the same
  // kind can be told apart.
  command.serial = ++command_serial_;
  SeatRef(seat).pending = command;
}

void Match::SetSelectCommand(int seat, bool map_boosters) {
  // The offer is kept twice: in the command for the seat, and in available_ for a random pick by
  // Select.
  available_ = AvailableAreas(seat);
  PendingCommand command;
  command.command = Command::SELECT;
  command.available = available_;
  command.map_boosters = map_boosters;
  SetCommand(seat, command);
}

void Match::Message(MatchMessage::Kind kind) {
  MatchMessage m;
  m.kind = kind;
  m.results = results_;
  if (kind == MatchMessage::Kind::FULL) {
    m.state = state_;
    m.round = round_;
    m.phase = phase_;
    m.lpnum = lpnum_;
    m.nextplayer = nextplayer_;
    m.offender = offender_;
    m.defender = defender_;
    m.rules = rules_;
    m.warorder = warorder_;
    m.freeareas_win_order = freeareas_win_order_;
    m.available = available_;
    m.seats = seats_;
    m.areas = areas_;
    // These three flags are spent by the message that carries them, so players, question and
    // record go out once each time they are set. A half message leaves them standing for the next
    // full one.
    m.with_players = std::exchange(send_players_, false);
    if (std::exchange(send_question_, false)) m.question = question_;
    m.with_player_record = std::exchange(send_player_record_, false);
  }
  outbox_.push_back(std::move(m));
}

}  // namespace rules
