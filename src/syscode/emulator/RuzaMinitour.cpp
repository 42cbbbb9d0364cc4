/*
 * Runs the tournament as a state machine that moves only when called. Start fills the players and
 * clears the rounds; each Update then either counts down a wait, which ends in StartRound, or
 * gives the current round's games a step through UpdateGame and StepWar until CountPlaying finds
 * none left. Placings marks each game's winner, and StartRound reads those marks to fill the next
 * round, so a round must be finished before the next is drawn. Tags writes the bracket without
 * changing it, while RoomTags also advances the rooms, whose clock is separate from the
 * tournament's.
 */
#include "syscode/emulator/RuzaMinitour.h"

#include <algorithm>
#include <cmath>

#include "matchtags/Element.h"

namespace syscode {

namespace {

using matchtags::Element;

constexpr const char* CRLF = "\r\n";
constexpr int64_t FIRST_PLAYER_ID = 1000;
// Start makes a std::string of each entry, so the list must hold a name for each of the PLAYERS; a
// missing one would be a null pointer.
constexpr std::array<const char*, RuzaMinitour::PLAYERS> NAMES = {
    "Agathe",    "Basile", "Capucine", "Désiré",  "Eulalie", "Firmin",  "Gaspard",   "Hortense",  "Isidore",
    "Joséphine", "Lazare", "Mahaut",   "Norbert", "Odile",   "Prosper", "Quitterie", "Romain",    "Séraphine",
    "Théodore",  "Ursule", "Victorin", "Zélie",   "Anselme", "Blanche", "Clovis",    "Domitille", "Edmond"};
// Indexed by round number, with entry 0 as filler. Nine games of three seats use up all 27
// players, and only winners go on, so each later round has a third of the games.
constexpr std::array<int, RuzaMinitour::ROUNDS + 1> GAMES_PER_ROUND = {0, 9, 3, 1};

// The rooms: id, title, entry gold, ms to the first change.
struct RoomKind {
  int id;
  const char* title;
  int64_t golds;
  double remaining;
};
constexpr std::array<RoomKind, 4> ROOMS = {
    {{9, "1k", 1000, 4000}, {10, "2k", 2000, 6000}, {11, "5k", 5000, 7000}, {12, "10k", 10000, 10000}}};
constexpr double ROOM_TOGGLE_MS = 5000;
constexpr const char* ROOM_MAP = "WD";
constexpr int ROOM_TYPE = 10;
constexpr const char* ROOM_OPEN = "0";
constexpr const char* ROOM_CLOSED = "2";
constexpr const char* GAME_PARAMS = "1,15,4";

// The steps of a game.
constexpr int64_t START_POINTS = 1000;
constexpr int64_t WAR_START_POINTS = 2200;
constexpr int64_t FREE_AREA_POINTS = 200;
// The sum of the three seats' points that ends the free areas. Each round there hands out 600, so
// from 3000 the sum runs 3600, 4200, 4800, 5400, 6000, and the war follows the fifth round.
constexpr int64_t FREE_AREAS_END = 5600;
constexpr int64_t WAR_WIN_POINTS = 400;
constexpr int64_t WAR_LOSS_POINTS = 200;
constexpr int64_t DEFENCE_POINTS = 100;
constexpr int64_t WEAK_CASTLE_POINTS = 1200;
constexpr double BASE_ATTACK_CHANCE = 0.4;
constexpr double ATTACK_CHANCE = 0.5;
constexpr double DEFENCE_CHANCE = 0.7;
constexpr int MAX_HITS = 2;
constexpr int WAR_ROUNDS = 4;
constexpr int64_t STEP_MS = 1;

int RandomIndex(const RuzaMinitour::Random& random, int count) {
  // Truncation maps [0, 1) onto 0 to count - 1: 0.5 with 27 gives 13. The min keeps a result of
  // exactly 1.0 in range. The count must be at least 1, since 0 would give -1.
  return std::min(count - 1, static_cast<int>(random() * count));
}

/// Milliseconds as the whole seconds that a countdown shows, rounded up.
int64_t CountdownSeconds(double ms) { return ms <= 0 ? 0 : static_cast<int64_t>(std::ceil(ms / 1000)); }

}  // namespace

RuzaMinitour::RuzaMinitour() {
  // Rooms start closed and without players; the first change that RoomTags makes to a room opens
  // it.
  for (const RoomKind& kind : ROOMS) rooms_.push_back({kind.id, kind.title, kind.golds, 0, false, kind.remaining});
}

const RuzaMinitour::Room* RuzaMinitour::FindRoom(int id) const {
  auto it = std::find_if(rooms_.begin(), rooms_.end(), [id](const Room& r) { return r.id == id; });
  // The pointer goes into rooms_, which is filled only in the constructor, so it stays valid as
  // long as this object keeps its list. An unknown id gives null.
  return it == rooms_.end() ? nullptr : &*it;
}

void RuzaMinitour::Start(int64_t now, int start_state, int start_round, const Player& own, const Random& random) {
  // Kept because NewGame reads it for the games of every round, including those that are played
  // through.
  start_state_ = start_state;
  state_ = WAITING;
  remaining_ = FIRST_WAIT_MS;
  currentround_ = 0;
  currentlyplaying_ = 0;
  lastupdate_ = now;
  players_.clear();
  for (int i = 0; i < PLAYERS; ++i) players_.push_back({FIRST_PLAYER_ID + i, NAMES[static_cast<size_t>(i)]});
  own_ = RandomIndex(random, PLAYERS);
  // The own player takes the place of the drawn entry, and own_ remembers the index so that Tags
  // can find the seat.
  players_[static_cast<size_t>(own_)] = own;
  for (auto& round : rounds_) round.clear();
  // Must come last: it needs the cleared rounds and replaces the first wait set above. A
  // start_round of 3 plays two rounds, so the next draw is the final.
  if (start_round > 1) PlayThrough(start_round - 1, now, random);  // the rounds before it are over
}

RuzaMinitour::Game RuzaMinitour::NewGame(int p1, int p2, int p3) const {
  Game game;
  game.seats = {Seat{p1}, Seat{p2}, Seat{p3}};
  // Any other start state leaves the game in PREPARE, from where UpdateGame deals the points
  // itself. A game that begins in the war needs a valid current seat at once, because StepWar
  // picks the opponent relative to it.
  if (start_state_ == FREE_AREAS || start_state_ == WAR) {
    for (Seat& s : game.seats) s.points = start_state_ == WAR ? WAR_START_POINTS : START_POINTS;
    game.state = start_state_;
    game.phase = 0;
    game.gameround = 1;
    game.curplayer = game.linplayer = 1;
  }
  return game;
}

void RuzaMinitour::StartRound(const Random& random) {
  if (currentround_ >= ROUNDS) return;
  ++currentround_;
  std::vector<Game>& games = rounds_[static_cast<size_t>(currentround_ - 1)];
  games.clear();
  if (currentround_ == 1) {
    std::vector<int> left;
    left.reserve(PLAYERS);
    for (int i = 0; i < PLAYERS; ++i) left.push_back(i);
    for (int g = 0; g < GAMES_PER_ROUND[1]; ++g) {
      std::array<int, 3> drawn{};
      // Drawing without replacement: a drawn index is erased, so each player gets exactly one seat
      // in the round.
      for (int& p : drawn) {
        const int at = RandomIndex(random, static_cast<int>(left.size()));
        p = left[static_cast<size_t>(at)];
        left.erase(left.begin() + at);
      }
      games.push_back(NewGame(drawn[0], drawn[1], drawn[2]));
    }
    return;
  }
  // Winners are collected in game order, so the winners of games 1 to 3 meet in the first game of
  // the next round. A game without placings yet would add nobody.
  std::vector<int> winners;
  for (const Game& game : rounds_[static_cast<size_t>(currentround_ - 2)])
    for (const Seat& s : game.seats)
      if (s.placing == 1) winners.push_back(s.player);
  for (size_t i = 0; i + 2 < winners.size(); i += 3)
    games.push_back(NewGame(winners[i], winners[i + 1], winners[i + 2]));
}

void RuzaMinitour::Update(int64_t now, const Random& random) {
  const int64_t elapsed = now - lastupdate_;
  // Moved on in every state, so that time spent playing is not charged to the wait that follows.
  lastupdate_ = now;
  switch (state_) {
    case WAITING:
      remaining_ -= static_cast<double>(elapsed);
      if (remaining_ <= 0) {
        // The games are only drawn here; their first step comes with the next Update.
        StartRound(random);
        state_ = RUNNING;
      }
      return;
    case RUNNING:
      UpdateGames(now, random);
      CountPlaying();
      // The count is taken after the step, so the call that finishes the last game also starts the
      // next wait or ends the tournament.
      if (currentlyplaying_ == 0) {
        state_ = currentround_ < ROUNDS ? WAITING : FINISHED;
        remaining_ = currentround_ < ROUNDS ? NEXT_ROUND_WAIT_MS : 0;
      }
      return;
    default: return;
  }
}

void RuzaMinitour::UpdateGames(int64_t now, const Random& random) {
  if (currentround_ < 1) return;
  for (Game& game : rounds_[static_cast<size_t>(currentround_ - 1)]) UpdateGame(game, now, random);
}

void RuzaMinitour::CountPlaying() {
  currentlyplaying_ = 0;
  if (currentround_ < 1) return;
  for (const Game& game : rounds_[static_cast<size_t>(currentround_ - 1)])
    currentlyplaying_ += game.state != DONE ? 3 : 0;
}

int RuzaMinitour::RandomOpponent(int seat, const Random& random) {
  const int step = random() < 0.5 ? 1 : 2;
  // Adds 1 or 2 around the circle of seats, which never gives the seat itself: from seat 3, step 1
  // gives 1 and step 2 gives 2.
  return (seat - 1 + step) % 3 + 1;
}

void RuzaMinitour::UpdateGame(Game& g, int64_t now, const Random& random) {
  // Limits a game to one step per millisecond, however often it is called. A new game has 0 here
  // and so can step at once.
  if (g.nextchangetime > now) return;
  g.nextchangetime = now + STEP_MS;
  switch (g.state) {
    case PREPARE:
      g.state = BASES;
      g.phase = 0;
      g.gameround = 1;
      for (Seat& s : g.seats) s.points = START_POINTS;
      return;
    case BASES:
      g.state = FREE_AREAS;
      g.phase = 0;
      g.gameround = 1;
      g.linplayer = g.curplayer = g.defender = 0;
      return;
    case FREE_AREAS:
      switch (g.phase) {
        case 0:
        case 1:
          g.linplayer = g.curplayer = g.defender = 0;
          g.baseattack = false;
          g.phase = 3;
          return;
        case 3:
          g.curplayer = 1 + RandomIndex(random, 3);
          g.phase = 6;
          return;
        case 6:
        case 7:
          // Phases 6 and 7 each give the drawn player an area, and phase 8 gives one to an
          // opponent, so a round always adds three times 200.
          g.seat(g.curplayer).points += FREE_AREA_POINTS;
          ++g.phase;
          return;
        case 8:
          g.curplayer = RandomOpponent(g.curplayer, random);
          g.seat(g.curplayer).points += FREE_AREA_POINTS;
          g.phase = 9;
          return;
        case 9: {
          int64_t sum = 0;
          for (const Seat& s : g.seats) sum += s.points;
          if (sum < FREE_AREAS_END) {
            ++g.gameround;
            g.phase = 0;
            g.curplayer = 0;
          } else {
            g.state = WAR;
            g.gameround = 1;
            g.linplayer = g.curplayer = 1;
            g.phase = 0;
            g.defender = 0;
          }
          return;
        }
        default: return;
      }
    case WAR: return StepWar(g, random);
    case GAME_OVER:
      // Only this step sets the placings, and DONE right after it keeps the tie bonuses from being
      // added twice.
      Placings(g);
      g.state = DONE;
      return;
    default: return;
  }
}

void RuzaMinitour::StepWar(Game& g, const Random& random) {
  switch (g.phase) {
    case 0:
    case 1:
      g.defender = 0;
      g.baseattack = false;
      g.phase = 3;
      return;
    case 3:
      g.defender = RandomOpponent(g.curplayer, random);
      // A defender below 1200 is always attacked at the castle. Land is therefore lost only from
      // 1200 or more, leaving at least 1000, so that 0 points can only mean a fallen castle.
      g.baseattack = random() < BASE_ATTACK_CHANCE || g.seat(g.defender).points < WEAK_CASTLE_POINTS;
      g.phase = 6;
      return;
    case 6: {
      Seat& attacker = g.seat(g.curplayer);
      Seat& defender = g.seat(g.defender);
      // A failed attack ends the turn, and the defender usually, but not always, earns the defence
      // points.
      if (random() >= ATTACK_CHANCE) {
        if (random() < DEFENCE_CHANCE) defender.points += DEFENCE_POINTS;
        g.phase = 21;
        return;
      }
      if (!g.baseattack) {
        attacker.points += WAR_WIN_POINTS;
        defender.points -= WAR_LOSS_POINTS;
        g.phase = 21;
        return;
      }
      // The first two hits leave the phase at 6, so the next step attacks the same castle again;
      // the third takes it with all its points. Hits are not reset between turns, so a later
      // attack goes on from them.
      if (++defender.basestate <= MAX_HITS) return;  // the attack on the castle goes on
      attacker.points += defender.points;
      defender.points = 0;
      // Seat numbers add up to 6, so this is the third seat: attacker 1 and defender 3 leave 2. If
      // it is out as well, the attacker is the last one standing.
      if (g.seat(6 - g.curplayer - g.defender).points == 0) {
        g.state = GAME_OVER;
        g.phase = 0;
        g.gameround = 1;
        g.curplayer = 1;
      } else {
        g.phase = 21;
      }
      return;
    }
    case 21:
      g.defender = 0;
      g.baseattack = false;
      g.phase = 0;
      // The turn passes to the next seat that still has points; running past seat 3 ends the war
      // round.
      ++g.linplayer;
      while (g.linplayer <= 3 && g.seat(g.linplayer).points == 0) ++g.linplayer;
      if (g.linplayer > 3) {
        // Seat 2 must be alive when seat 1 is out, because a second fallen castle ends the game
        // before this phase.
        g.linplayer = g.seat(1).points == 0 ? 2 : 1;
        if (++g.gameround > WAR_ROUNDS) {
          g.state = GAME_OVER;
          g.gameround = 0;
          g.phase = 0;
          return;
        }
      }
      g.curplayer = g.linplayer;
      return;
    default: return;
  }
}

void RuzaMinitour::Placings(Game& g) {
  Seat &s1 = g.seat(1), &s2 = g.seat(2), &s3 = g.seat(3);
  // The lower seat wins a tie: three times 2200 becomes 2220, 2210 and 2200. Game points are
  // multiples of 100, so these bonuses cannot create a new tie.
  if (s1.points == s2.points && s2.points == s3.points) {
    s1.points += 20;
    s2.points += 10;
  } else if (s1.points == s2.points || s1.points == s3.points) {
    s1.points += 10;
  } else if (s2.points == s3.points) {
    s2.points += 10;
  }
  for (Seat& s : g.seats) s.placing = 0;
  for (int place = 1; place <= 3; ++place) {
    Seat* best = nullptr;
    for (Seat& s : g.seats)
      if (s.placing == 0 && (!best || s.points > best->points)) best = &s;
    // Never null, since each pass places one seat and three passes meet three unplaced seats.
    best->placing = place;
  }
}

void RuzaMinitour::PlayThrough(int rounds, int64_t now, const Random& random) {
  // Each game takes one step a millisecond; the clock of the play-through is its own.
  int64_t clock = now;
  // The limit matters because StartRound stops counting at ROUNDS; a larger target would loop
  // forever.
  while (currentround_ < std::min(rounds, ROUNDS)) {
    StartRound(random);
    do {
      UpdateGames(clock, random);
      CountPlaying();
      // Without this advance, UpdateGame would refuse every further step. Later rounds are
      // unaffected, as their games start with a change time of 0.
      clock += STEP_MS;
    } while (currentlyplaying_ > 0);
  }
  state_ = WAITING;
  remaining_ = SKIPPED_WAIT_MS;
}

std::string RuzaMinitour::Tags(const Room& room) const {
  Element tour("MINITOUR");
  tour.Attr("NAME", room.title)
      .Attr("GPARAMS", GAME_PARAMS)
      .Attr("ENTRYGOLDS", room.golds)
      .Attr("MAXROUNDS", ROUNDS)
      .Attr("CURRENTROUND", currentround_)
      .Attr("PLAYING", currentlyplaying_)
      .Attr("IAMOUT", "0")
      .Attr("STATE", state_);
  // The bracket counts down in seconds.
  if (state_ == WAITING) tour.Attr("REMAINING", CountdownSeconds(remaining_));
  std::string tags = tour.Text() + CRLF;
  for (int r = 1; r <= ROUNDS; ++r) {
    // Finished rounds are written too, so the text holds the whole bracket so far; rounds not yet
    // drawn are empty.
    for (const Game& g : rounds_[static_cast<size_t>(r - 1)]) {
      Element tag("MTGAME");
      tag.Attr("R", r).Attr("S", std::to_string(g.state) + "," + std::to_string(g.gameround) + "," +
                                     std::to_string(g.linplayer) + "," + std::to_string(g.curplayer) + "," +
                                     std::to_string(g.defender) + "," + (g.baseattack ? "1" : "0"));
      std::string seats;
      int iam = 0;
      for (int n = 1; n <= 3; ++n) {
        const Seat& s = g.seat(n);
        const Player& p = players_[static_cast<size_t>(s.player)];
        seats += (n > 1 ? "|" : "") + p.name + "," + std::to_string(s.points) + "," + std::to_string(s.basestate);
        if (s.player == own_) iam = n;
      }
      tag.Attr("P", seats);
      // Each seat's fields under their own names, as the bracket reads them.
      for (int n = 1; n <= 3; ++n) {
        const Seat& s = g.seat(n);
        const Player& p = players_[static_cast<size_t>(s.player)];
        const std::string seat = "P" + std::to_string(n);
        tag.Attr(seat + "NAME", p.name)
            .Attr(seat + "ID", p.id)
            .Attr(seat + "PLACE", s.placing)
            .Attr(seat + "PTS", std::to_string(s.points) + "," + std::to_string(s.basestate));
      }
      // Left out of games in which the own player has no seat.
      if (iam) tag.Attr("IAM", iam);
      tags += tag.Text() + CRLF;
    }
  }
  return tags;
}

std::string RuzaMinitour::RoomTags(int64_t now, const Random& random) {
  const auto elapsed = static_cast<double>(now - rooms_lastsendtime_);
  std::string tags;
  for (Room& room : rooms_) {
    room.remaining -= elapsed;
    // A room changes at most once per call, however long the gap, and then gets a fresh 5 to 10
    // seconds. This happens before the tag is written, so the list shows the new state.
    if (room.remaining < 0) {
      room.open = !room.open;
      room.remaining = ROOM_TOGGLE_MS + random() * ROOM_TOGGLE_MS;
    }
    tags += Element("GAMEROOM")
                .Attr("ID", room.id)
                .Attr("TITLE", room.title)
                .Attr("MAP", ROOM_MAP)
                .Attr("TYPE", ROOM_TYPE)
                .Attr("GOLDS", room.golds)
                .Attr("PLAYERS", room.playercount)
                .Attr("CLOSED", room.open ? ROOM_OPEN : ROOM_CLOSED)
                .Attr("REMAINING", CountdownSeconds(room.remaining))
                .Text() +
            CRLF;
  }
  rooms_lastsendtime_ = now;
  return tags;
}

}  // namespace syscode
