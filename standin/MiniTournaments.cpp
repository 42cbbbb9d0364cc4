/*
 * Runs one tournament at a time, driven by scheduler callbacks. The first player to enter starts a
 * countdown; then the seats are dealt, and each round starts its players' matches after a delay
 * while a repeating step moves the robots' games on and copies the state of the real ones. When no
 * game of the round is open, the winners are regrouped for the next round, or the final bracket is
 * kept for a while before the room opens again. Callbacks carry the serial they were made under,
 * and a reset raises it, so late ones do nothing.
 */
#include "standin/MiniTournaments.h"

#include <algorithm>

#include "matchtags/Element.h"
#include "standin/PlayerTags.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* TITLE = "MINI";
constexpr const char* NAME = "Mini-tournoi";
constexpr const char* MAP = "WD";
constexpr const char* OPEN_ROOM = "0";
constexpr const char* CLOSED_ROOM = "2";
// Robots get the ids 3000 to 3025, in the order of the names below.
constexpr int64_t FIRST_ROBOT_ID = 3000;
// One name fewer than there are seats is enough, because a tournament begins with at least one
// entrant.
constexpr std::array<const char*, MiniTournaments::PLAYERS - 1> ROBOT_NAMES = {
    "Agathe", "Basile",  "Capucine", "Désiré", "Eulalie", "Firmin", "Gaspard", "Hortense",  "Isidore",
    "Lazare", "Mahaut",  "Norbert",  "Odile",  "Prosper", "Romain", "Ursule",  "Séraphine", "Théodore",
    "Zélie",  "Anselme", "Blanche",  "Clovis", "Edmond",  "Léonie", "Marius",  "Philomène"};
// Indexed by the round, which counts from 1, so entry 0 is a filler. Each round has a third of the
// games before it, since three winners fill one game.
constexpr std::array<int, MiniTournaments::ROUNDS + 1> GAMES_PER_ROUND = {0, 9, 3, 1};

// The robots' games: points for a free area, a won or lost attack, a held defence.
constexpr int64_t START_POINTS = 1000;
constexpr int64_t FREE_AREA_POINTS = 200;
constexpr int FREE_AREA_ROUNDS = 3;
constexpr int64_t WAR_WIN_POINTS = 400;
constexpr int64_t WAR_LOSS_POINTS = 200;
constexpr int64_t DEFENCE_POINTS = 100;
constexpr int MAX_HITS = 3;
constexpr int WAR_ROUNDS = 3;

// Rounds up, so a countdown shows 0 only when its time has come: 1 ms gives 1, 1001 ms gives 2,
// and a time already past gives 0.
int64_t Seconds(int64_t ms) { return ms <= 0 ? 0 : (ms + 999) / 1000; }

}  // namespace

// The store, clock and scheduler are kept by reference and the scheduled callbacks hold this
// object, so it must not be destroyed while any of them may still run.
MiniTournaments::MiniTournaments(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, Log log,
                                 uint64_t seed)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      news_(std::move(news)),
      log_(std::move(log)),
      random_(seed) {}

const GameRoom& MiniTournaments::Room() {
  static const GameRoom room{ROOM_ID, TITLE, ROOM_TYPE, ENERGY, MatchRules::Normal};
  return room;
}

// Gives 0 to count - 1, so count must be at least 1.
int MiniTournaments::RandomInt(int count) {
  return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random_));
}

// The pointer goes into the entrants' vector: don't keep it across an entry, a leave or a reset.
MiniTournaments::Entrant* MiniTournaments::Find(int64_t uid) {
  auto it = std::find_if(entrants_.begin(), entrants_.end(), [uid](const Entrant& e) { return e.uid == uid; });
  return it == entrants_.end() ? nullptr : &*it;
}

const MiniTournaments::Entrant* MiniTournaments::Find(int64_t uid) const {
  return const_cast<MiniTournaments*>(this)->Find(uid);
}

// A player who never entered counts as out too.
bool MiniTournaments::Out(int64_t uid) const {
  const Entrant* e = Find(uid);
  return !e || e->out;
}

// The due time only means something while somebody waits in the open room; otherwise the full
// countdown of 20 seconds is shown.
std::string MiniTournaments::RoomElement() const {
  const int64_t left = state_ == OPEN && !entrants_.empty() ? due_ms_ - clock_.NowMs() : START_MS;
  return matchtags::Element("GAMEROOM")
             .Attr("ID", ROOM_ID)
             .Attr("TITLE", TITLE)
             .Attr("MAP", MAP)
             .Attr("TYPE", ROOM_TYPE)
             .Attr("GOLDS", 0)
             .Attr("PLAYERS", static_cast<int>(entrants_.size()))
             .Attr("CLOSED", state_ == OPEN ? OPEN_ROOM : CLOSED_ROOM)
             .Attr("REMAINING", Seconds(left))
             .Text() +
         CRLF;
}

CommandAnswer MiniTournaments::Enter(GameSession& session) {
  // Entering twice is answered with success but takes no second seat.
  if (Find(session.uid)) return {RESULT_OK, ""};
  // A running tournament takes nobody; nine games seat one player each.
  if (state_ != OPEN || static_cast<int>(entrants_.size()) >= GAMES_PER_ROUND[1]) return {RESULT_NOT_NOW, ""};
  entrants_.push_back({session.uid});
  if (entrants_.size() == 1) {
    due_ms_ = clock_.NowMs() + START_MS;
    // If the first player leaves after 5 seconds and another enters at 10, the first timer finds a
    // newer serial at 20 and does nothing; the start comes at 30.
    const uint64_t serial = serial_;
    scheduler_.After(START_MS, [this, serial] {
      if (serial == serial_ && state_ == OPEN && !entrants_.empty()) Begin();
    });
  }
  log_("game: user " + std::to_string(session.uid) + " waits for the mini tournament");
  return {RESULT_OK, ""};
}

void MiniTournaments::Leave(const GameSession& session) {
  Entrant* e = Find(session.uid);
  if (!e) return;
  if (state_ == OPEN) {
    std::erase_if(entrants_, [&](const Entrant& x) { return x.uid == session.uid; });
    if (entrants_.empty()) ++serial_;  // nobody waits: the countdown stops
    return;
  }
  // Gone from the tournament: its games are played on by the robots.
  e->left = true;
  // Being out keeps the player from being seated as a match in a later round, even if the game
  // under way is still won.
  e->out = true;
  ResetWhenEmpty();
}

// Does nothing while any entrant has not left. Otherwise it empties the tournament and opens the
// room, and pointers to entrants or games are invalid afterwards.
void MiniTournaments::ResetWhenEmpty() {
  if (std::any_of(entrants_.begin(), entrants_.end(), [](const Entrant& e) { return !e.left; })) return;
  entrants_.clear();
  for (auto& round : rounds_) round.clear();
  state_ = OPEN;
  round_ = 0;
  ++serial_;
}

void MiniTournaments::Begin() {
  // The players take seats among the robots at random, one in each of the first games.
  std::vector<Seat> robots;
  for (size_t i = 0; i < ROBOT_NAMES.size(); ++i)
    robots.push_back({FIRST_ROBOT_ID + static_cast<int64_t>(i), ROBOT_NAMES[i]});
  std::shuffle(robots.begin(), robots.end(), random_);
  for (auto& round : rounds_) round.clear();
  std::vector<Game>& games = rounds_[0];
  games.resize(size_t(GAMES_PER_ROUND[1]));
  size_t next_robot = 0;
  for (size_t g = 0; g < games.size(); ++g) {
    Game& game = games[g];
    // Enter admits at most nine, so every entrant finds a game here. The other games keep own seat
    // 0, which matches no seat number.
    if (g < entrants_.size()) {
      game.player = entrants_[g].uid;
      game.own_seat = 1 + RandomInt(3);
    }
    for (int n = 1; n <= 3; ++n) {
      Seat& seat = game.seats[size_t(n - 1)];
      if (n == game.own_seat) {
        const Player* p = store_.FindById(game.player);
        seat = {game.player, p ? p->name : std::string()};
      } else {
        // With one entrant all 26 robots are used, with nine only 18, so no robot sits twice.
        seat = robots[next_robot++ % robots.size()];
      }
    }
  }
  // Winners are later grouped in the order of the games. Without this shuffle the first three
  // entrants would be headed for the same semi-final.
  std::shuffle(games.begin(), games.end(), random_);
  for (const Entrant& e : entrants_)
    if (GameSession* s = find_ ? find_(e.uid) : nullptr) {
      // Must come before the round starts: the bracket is sent, and matches are started, only for
      // sessions on this screen.
      s->room = 0;
      s->screen = SCREEN;
    }
  log_("game: the mini tournament begins with " + std::to_string(entrants_.size()) + " players");
  StartRound();
}

// The round number is raised first, so from here on the current games are at index round - 1 and
// the previous ones at round - 2.
void MiniTournaments::StartRound() {
  ++round_;
  state_ = RUNNING;
  if (round_ > 1) {
    std::vector<Seat> winners;
    std::vector<std::pair<int64_t, int>> players;  // who goes on as a match, and as which winner
    for (const Game& game : rounds_[size_t(round_ - 2)])
      for (int n = 1; n <= 3; ++n)
        if (game.seats[size_t(n - 1)].placing == 1) {
          // The index is taken before the winner is added, so it is that winner's own. A winner
          // who has left still goes on by name, but the robots play the seat.
          if (n == game.own_seat && !Out(game.player)) players.emplace_back(game.player, int(winners.size()));
          winners.push_back(game.seats[size_t(n - 1)]);
        }
    std::vector<Game>& games = rounds_[size_t(round_ - 1)];
    games.clear();
    for (size_t i = 0; i + 2 < winners.size(); i += 3) {
      Game& game = games.emplace_back();
      // Only id and name are carried over; points, base hits and placing start afresh.
      for (size_t k = 0; k < 3; ++k) game.seats[k] = {winners[i + k].id, winners[i + k].name};
    }
    for (auto [uid, at] : players) {
      // The winner at index 4, for example, goes to the second game, seat 2.
      Game& game = games[size_t(at / 3)];
      game.player = uid;
      game.own_seat = at % 3 + 1;
    }
  }
  const uint64_t serial = serial_;
  SendBracket();
  scheduler_.After(MATCH_DELAY_MS, [this, serial] { StartMatches(serial); });
  // The first step comes at 2 seconds, before the matches at 4. It moves the robots' games and
  // skips those whose match has not begun.
  scheduler_.After(STEP_MS, [this, serial] { Step(serial); });
}

void MiniTournaments::StartMatches(uint64_t serial) {
  if (serial != serial_ || state_ != RUNNING) return;
  for (Game& game : rounds_[size_t(round_ - 1)]) {
    if (!game.player) continue;
    GameSession* s = find_ ? find_(game.player) : nullptr;
    const Entrant* e = Find(game.player);
    // Being connected is not enough: a player who is on another screen at this moment loses the
    // seat to the robots for good.
    if (!s || !start_ || !e || e->out || s->screen != SCREEN) {
      game.player = 0;  // gone: the robots play the seat
      continue;
    }
    log_("game: user " + std::to_string(game.player) + " plays round " + std::to_string(round_) +
         " of the mini tournament");
    game.started = true;
    start_(*s, Room());
  }
}

void MiniTournaments::Step(uint64_t serial) {
  if (serial != serial_ || state_ != RUNNING) return;
  for (Game& game : rounds_[size_t(round_ - 1)]) {
    if (game.state == DONE || (game.player && !game.started)) continue;  // the match is yet to begin
    if (!game.player) {
      StepGame(game);
    } else if (!follow_ || !follow_(game.player, game)) {
      // The game keeps the state copied last, and the next step carries on from there.
      game.player = 0;  // the match has gone: the robots play it out
    }
  }
  // Ending the round schedules no further step, so each round has a single chain of steps. The
  // next round starts its own.
  if (Playing() == 0) return EndRound();
  SendBracket();
  scheduler_.After(STEP_MS, [this, serial] { Step(serial); });
}

// Only records the result; the next step notices that the game is done and ends the round if it
// was the last. Without an open game of this player the answer stays at round 0 and nothing is
// paid, so a repeated call pays nothing twice.
MiniTournaments::Over MiniTournaments::MatchOver(int64_t uid, const std::array<int, 3>& placings) {
  Over over;
  if (state_ != RUNNING) return over;
  for (Game& game : rounds_[size_t(round_ - 1)]) {
    if (game.player != uid || game.state == DONE) continue;
    // Fetches the final points. It has to run before the placings and the done state are set,
    // because it may overwrite the game's fields.
    if (follow_) follow_(uid, game);
    for (size_t k = 0; k < 3; ++k) game.seats[k].placing = placings[k];
    game.state = DONE;
    const int place = std::clamp(placings[size_t(game.own_seat - 1)], 1, 3);
    Entrant* e = Find(uid);
    if (e && place > 1) e->out = true;
    over.round = round_;
    over.finished = place > 1 || round_ == ROUNDS;
    // Winning round 1 or 2 pays nothing yet, as the player goes on. Second place in round 2 pays
    // 1000, and winning the final pays 8000.
    over.prize_xp = over.finished ? PRIZES[round_][place] : 0;
    Player* player = store_.Edit(uid);
    if (player && over.prize_xp > 0) player->record.xp += over.prize_xp;
    // Whoever plays the final takes home the cup of its place.
    if (player && round_ == ROUNDS) ++player->record.mtcups[size_t(place - 1)];
    if (player && (over.prize_xp > 0 || round_ == ROUNDS)) store_.Save();
    log_("game: user " + std::to_string(uid) + " ends round " + std::to_string(round_) +
         " of the mini tournament on place " + std::to_string(place));
  }
  return over;
}

// Only leaving matters here, not being knocked out: a beaten player returns to the bracket as a
// spectator.
bool MiniTournaments::BackFromResult(GameSession& session) {
  Entrant* e = Find(session.uid);
  if (!e || e->left || state_ == OPEN) return false;
  // Puts the player back among those who get the bracket. A winner needs this before the next
  // matches start, 19 seconds after the round ends (15 of pause, 4 of delay).
  session.screen = SCREEN;
  const Player* player = store_.FindById(session.uid);
  news_(session.uid, WaitHall::StateElement(SCREEN) + Tags(session.uid) +
                         (player ? PlayerTags::Both(*player, clock_.EpochMs()) : std::string()));
  return true;
}

void MiniTournaments::EndRound() {
  if (round_ >= ROUNDS) {
    state_ = FINISHED;
    log_("game: the mini tournament has ended");
    SendBracket();
    const uint64_t serial = serial_;
    scheduler_.After(ENDED_KEPT_MS, [this, serial] {
      if (serial != serial_ || state_ != FINISHED) return;
      // Marks everybody as gone so that the reset cannot be held up by a player who never left.
      for (Entrant& entrant : entrants_) entrant.left = true;
      ResetWhenEmpty();
    });
    return;
  }
  // Leaving the running state also makes any step or match start still pending do nothing.
  state_ = WAITING;
  due_ms_ = clock_.NowMs() + NEXT_ROUND_MS;
  SendBracket();
  const uint64_t serial = serial_;
  scheduler_.After(NEXT_ROUND_MS, [this, serial] {
    if (serial == serial_ && state_ == WAITING) StartRound();
  });
}

// Counts seats, not games: four open games give 12. Before the first round there is no list to
// look at, hence the early 0.
int MiniTournaments::Playing() const {
  if (round_ < 1) return 0;
  int playing = 0;
  for (const Game& game : rounds_[size_t(round_ - 1)]) playing += game.state != DONE ? 3 : 0;
  return playing;
}

void MiniTournaments::SendBracket() {
  for (const Entrant& e : entrants_) {
    if (e.left) continue;
    const GameSession* s = find_ ? find_(e.uid) : nullptr;
    if (s && s->screen == SCREEN) news_(e.uid, Tags(e.uid));
  }
}

// Built for one player, because the out flag differs between them; the games are the same for all.
// Rounds not yet drawn have empty lists and add no elements.
std::string MiniTournaments::Tags(int64_t uid) const {
  matchtags::Element tour("MINITOUR");
  tour.Attr("NAME", NAME)
      .Attr("MAXROUNDS", ROUNDS)
      .Attr("CURRENTROUND", round_)
      .Attr("PLAYING", Playing())
      .Attr("IAMOUT", Out(uid) ? 1 : 0)
      .Attr("STATE", state_);
  if (state_ == WAITING) tour.Attr("REMAINING", Seconds(due_ms_ - clock_.NowMs()));
  std::string tags = tour.Text() + CRLF;
  for (int r = 1; r <= ROUNDS; ++r) {
    for (const Game& g : rounds_[size_t(r - 1)]) {
      // A game that is over keeps showing its places.
      const int state = g.state == DONE ? GAME_OVER : g.state;
      matchtags::Element tag("MTGAME");
      tag.Attr("R", r).Attr("S", std::to_string(state) + "," + std::to_string(g.gameround) + "," +
                                     std::to_string(g.linplayer) + "," + std::to_string(g.curplayer) + "," +
                                     std::to_string(g.defender) + "," + (g.baseattack ? "1" : "0"));
      for (int n = 1; n <= 3; ++n) {
        const Seat& s = g.seats[size_t(n - 1)];
        const std::string p = "P" + std::to_string(n);
        tag.Attr(p + "NAME", s.name)
            .Attr(p + "ID", s.id)
            .Attr(p + "PLACE", s.placing)
            .Attr(p + "PTS", std::to_string(s.points) + "," + std::to_string(s.basestate));
      }
      tags += tag.Text() + CRLF;
    }
  }
  return tags;
}

// ---- The robots' games ----

void MiniTournaments::StepGame(Game& g) {
  // A match that the robots take over may stand between turns.
  if (g.curplayer < 1 || g.curplayer > 3) g.curplayer = g.linplayer = 1;
  // Each call makes one move. A game of robots alone takes 21: one to prepare, one for the bases,
  // nine turns for free areas, nine of war and one for the placings, about 42 seconds at one step
  // every 2 seconds.
  switch (g.state) {
    case PREPARE:
      g.state = BASES;
      g.gameround = 1;
      for (Seat& s : g.seats) s.points = START_POINTS;
      return;
    case BASES:
      g.state = FREE_AREAS;
      g.gameround = 1;
      g.linplayer = g.curplayer = 1;
      return;
    case FREE_AREAS:
      // Adds 200 or 400, so after three turns each a seat has between 1600 and 2200 points.
      g.seats[size_t(g.curplayer - 1)].points += FREE_AREA_POINTS * (1 + RandomInt(2));
      if (++g.curplayer > 3) {
        g.curplayer = 1;
        if (++g.gameround > FREE_AREA_ROUNDS) {
          g.state = WAR;
          g.gameround = 1;
        }
      }
      g.linplayer = g.curplayer;
      return;
    case WAR: return StepWar(g);
    case GAME_OVER:
      // The placings must be set before the game is done, as the next round looks for the seat
      // with place 1.
      Placings(g);
      g.state = DONE;
      return;
    default:
      // Any other state of a match taken over: its spreading goes on as free areas, the rest ends.
      g.state = g.state == SPREADING ? FREE_AREAS : GAME_OVER;
      return;
  }
}

void MiniTournaments::StepWar(Game& g) {
  Seat& attacker = g.seats[size_t(g.curplayer - 1)];
  // Picks one of the other two seats, never the attacker: seat 1 gets 2 or 3, seat 3 gets 1 or 2.
  g.defender = (g.curplayer - 1 + 1 + RandomInt(2)) % 3 + 1;
  Seat& defender = g.seats[size_t(g.defender - 1)];
  g.baseattack = RandomInt(3) == 0;
  if (RandomInt(2) == 0) {
    defender.points += DEFENCE_POINTS;
  } else if (g.baseattack && defender.basestate < MAX_HITS) {
    // A hit on the base costs the defender no points. After three hits a base attack counts like
    // an ordinary one, and the defender loses up to 200 points but never falls below 0.
    ++defender.basestate;
    attacker.points += WAR_WIN_POINTS;
  } else {
    attacker.points += WAR_WIN_POINTS;
    defender.points = std::max<int64_t>(0, defender.points - WAR_LOSS_POINTS);
  }
  if (++g.curplayer > 3) {
    g.curplayer = 1;
    if (++g.gameround > WAR_ROUNDS) {
      g.state = GAME_OVER;
      g.defender = 0;
      g.baseattack = false;
    }
  }
  g.linplayer = g.curplayer;
}

void MiniTournaments::Placings(Game& g) {
  // Ties go to the earlier seat: a stable order of the points.
  std::array<int, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return g.seats[size_t(a)].points > g.seats[size_t(b)].points; });
  // Points of 1500, 2100 and 1500 give the places 2, 1 and 3. Each game thus has exactly one
  // winner, which the grouping by threes relies on.
  for (int i = 0; i < 3; ++i) g.seats[size_t(order[size_t(i)])].placing = i + 1;
}

}  // namespace standin
