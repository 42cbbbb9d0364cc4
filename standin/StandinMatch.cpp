/*
 * Runs the three-seat matches between players and robots and turns what the rules report into tags
 * for each client. A command or a timer acts on the match; Flush then sends what the match
 * produced, and Schedule sets a timer for each seat that has something to do. After the opening,
 * the match steps on only when each of its players is ready. Players of one match share a Game
 * through games_, and HandOver takes a leaving player out and gives the seat of a running match to
 * a robot. Timers hold weak pointers, so they do not keep an abandoned match alive.
 */
#include "standin/StandinMatch.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "matchtags/Element.h"
#include "matchtags/ResultTags.h"
#include "rules/Experience.h"
#include "rules/Match.h"
#include "rules/MatchMap.h"
#include "rules/SeededRandom.h"
#include "standin/BankQuestions.h"
#include "standin/ChatRegulars.h"
#include "standin/MatchTags.h"
#include "standin/PlayerTags.h"
#include "standin/Robots.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* READY_YES = "1";
constexpr const char* LEFT_GAME = "LEFTGAME";  ///< the screen of a player who left a running match

// Both ends are included in the draw.
constexpr int FIRST_ROBOT_SOLDIER = 2, LAST_ROBOT_SOLDIER = 9;
/// Robots play about the player's level, a little above or below, with a record of their own.
constexpr int ROBOT_LEVEL_SPREAD = 2;
constexpr int ROBOT_XP_SPREAD = 90;
constexpr int ROBOT_MIN_GAMES = 40;
constexpr int ROBOT_GAMES_SPREAD = 400;
constexpr int ROBOT_CASTLE_SPREAD = 3;
/// The country the tavern regulars play for.
constexpr const char* REGULAR_COUNTRY = "fr";
constexpr int START_TOWERS = 3;
constexpr const char* PLAYER_COUNTRY = "fr";
/// Seeds of successive matches lie this far apart.
constexpr uint64_t SEED_STEP = 7919;

/// What robots say now and then, as they act and when a player writes to them.
constexpr std::array<const char*, 10> ROBOT_LINES = {"Bonjour à tous !",
                                                     "Bien joué !",
                                                     "Celle-là, je la savais.",
                                                     "Hmm… pas facile.",
                                                     "Mon château tiendra !",
                                                     "On verra bien.",
                                                     "Ah, j'hésite…",
                                                     "Belle partie !",
                                                     ":-D",
                                                     "Allez, on ne lâche rien !"};
constexpr std::array<const char*, 4> ROBOT_REPLIES = {"Merci !", "Bonne chance à toi aussi.", "Ha ha !", ":-D"};
constexpr int CHAT_PERCENT = 12;
constexpr int REPLY_PERCENT = 40;
constexpr int64_t REPLY_DELAY_MS = 2500;

/// The question boosters by their ids in `HELP`, with their booster numbers and rule bits.
struct QuestionBooster {
  const char* id;
  int number;
  rules::Booster booster;
  bool tip;
};
// Offers fills an array of two from this table, so there must be exactly two entries for choice
// questions and two for tips. Their order here is the order of the offers.
constexpr std::array<QuestionBooster, 4> QUESTION_BOOSTERS = {{
    {"HALF", 1, rules::Booster::HALF, false},
    {"ANSWERS", 2, rules::Booster::ANSWERS, false},
    {"AVERAGE", 3, rules::Booster::AVERAGE, true},
    {"RANGE", 4, rules::Booster::RANGE, true},
}};
/// The map boosters by their `TYPE` in `SELECTMH`, with their booster numbers and names.
struct MapBoosterKind {
  rules::MapBooster type;
  int number;
  rules::Booster booster;
  const char* key;
};
constexpr std::array<MapBoosterKind, 3> MAP_BOOSTERS = {{
    {rules::MapBooster::AIRBORNE, 5, rules::Booster::AIRBORNE, "AIRBORNE"},
    {rules::MapBooster::SUBJECT, 6, rules::Booster::SUBJECT, "SUBJECT"},
    {rules::MapBooster::FORTRESS, 7, rules::Booster::FORTRESS, "FORTRESS"},
}};
// The series savers follow on from this number: saver level 0 uses booster 8, level 1 uses booster
// 9.
constexpr int FIRST_SERIES_BOOSTER = 8;
/// Questions marked as wrong that wait for their report, at most, per player.
constexpr size_t MAX_MARKED = 20;

/// The division around the player: the stand-in's robots at fixed standings.
constexpr int DIVISION_UP = 3, DIVISION_DOWN = 2;
// Indexed by the robot's position in ROBOTS, so it needs a value for each robot in the roster.
constexpr std::array<int64_t, 6> ROBOT_DIVISION_XP = {980, 760, 610, 450, 300, 120};

// A missing attribute and an empty one look the same to the callers, which then fall back to their
// default or refuse the command.
std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

// Accepts a number only when it fills the whole text. "12" and "-1" are read; "", "12a", " 12",
// "+3" and a value too large for an int give nothing.
std::optional<int> Int(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int64_t Seconds(rules::Command command) {
  switch (command) {
    case rules::Command::SELECT: return StandinMatch::SELECT_SECONDS;
    case rules::Command::ANSWER: return StandinMatch::ANSWER_SECONDS;
    case rules::Command::TIP: return StandinMatch::TIP_SECONDS;
    case rules::Command::NONE: break;
  }
  return 0;
}

/// A chat line as the stand-in keeps it: trimmed, without control characters, and bounded
/// (cut at a character's start, so that the text stays valid UTF-8).
std::string CleanLine(const std::string& text) {
  std::string line;
  // The cast matters: bytes of accented letters are 0x80 or more and would be negative as signed
  // chars, so they would be dropped as control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= ' ') line += c;
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  line.erase(0, first);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // The limit counts bytes, not letters. line[cut] is the first byte to go; if it is a
  // continuation byte, the cut moves back to the start of its letter. A two-byte é that straddles
  // the limit is thus left out whole.
  if (line.size() > StandinMatch::MAX_CHAT_CHARS) {
    size_t cut = StandinMatch::MAX_CHAT_CHARS;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
}

class ClockTime final : public rules::Clock {
 public:
  explicit ClockTime(const rt::Clock& clock) : clock_(clock) {}
  int64_t NowMs() const override { return clock_.NowMs(); }

 private:
  const rt::Clock& clock_;
};

}  // namespace

/// A player in a match: what its client has been sent, and what the match brought it.
struct StandinMatch::Person {
  int64_t uid = 0;
  // Position in the list given to the match at its start. The match may place entrants in other
  // seats, so use SeatOf to get from here to a seat.
  int entrant = 0;  ///< 0 the player whose room it is
  bool ready = true;
  // One-shot flags: FullMessage sends the part and clears the flag. Logging in again raises them,
  // because the new client has seen neither.
  bool send_question = false, send_players = true;
  std::string tag_question;            ///< with the player's own booster offers
  bool rated = false, marked = false;  ///< for the question last asked
  // Results can appear in more than one message, so these stop an answer or a tip from being
  // counted twice. Flush clears them with each new question.
  bool answer_counted = false, tip_counted = false;
  MatchCounts counts;
  bool over = false;
  std::string over_tags;  ///< the game over and the division, which the last message repeats
};

/// A running match and the players in it.
struct StandinMatch::Game {
  // The match is built from the map, questions, random source and time, so those members must stay
  // declared before it. The robots have a second sequence, derived from the same seed, so that
  // their chatter and choices do not shift the match's own draws.
  Game(const questions::QuestionBank& bank, const rt::Clock& clock, uint64_t seed)
      : random(seed),
        robot_random(seed ^ 0x9E3779B97F4A7C15ull),
        time(clock),
        map(rules::MatchMap::France()),
        questions(bank, seed),
        match(map, questions, random, time),
        robots(robot_random, rules::RobotPolicy::Tips::NEAR) {}

  uint64_t id = 0;
  std::vector<Person> people;
  GameRoom room{};
  rules::SeededRandom random;
  rules::SeededRandom robot_random;
  ClockTime time;
  rules::MatchMap map;
  BankQuestions questions;
  rules::Match match;
  rules::RobotPolicy robots;
  std::string screen;
  std::array<MatchEntrant, rules::SEATS> seats;  ///< by seat

  // Empty until the first full message; FullMessage has nothing to send before that. It is kept so
  // that a returning player can be shown the same state again.
  std::optional<rules::MatchMessage> last;
  std::string tag_results;
  const questions::Question* asked = nullptr;  ///< the question last asked
  // The serial of the command last given a timer, by seat. Setting an entry to 0 makes Schedule
  // treat the pending command as new.
  std::array<uint32_t, rules::SEATS> serials{};
  std::array<int64_t, rules::SEATS> deadlines{};  ///< when the seat's command runs out, on the clock
  std::array<int, rules::SEATS> chat{};

  // Seats are numbered 1 to 3, so the arrays kept by seat are read at the seat minus one.
  int SeatOf(const Person& p) const { return match.SeatOfEntrant(p.entrant); }
  Person* At(int64_t uid) {
    for (Person& p : people)
      if (p.uid == uid) return &p;
    return nullptr;
  }
  /// The player in a seat, null for a robot's.
  const Person* InSeat(int seat) const {
    for (const Person& p : people)
      if (SeatOf(p) == seat) return &p;
    return nullptr;
  }
};

StandinMatch::StandinMatch(Store& store, const rt::Clock& clock, Scheduler& scheduler,
                           const questions::QuestionBank& bank, News news, Log log, uint64_t seed)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      bank_(bank),
      news_(std::move(news)),
      log_(std::move(log)),
      seed_(seed) {}

StandinMatch::~StandinMatch() = default;

StandinMatch::Game* StandinMatch::Find(int64_t uid) {
  auto it = games_.find(uid);
  return it == games_.end() ? nullptr : it->second.get();
}

StandinMatch::Person* StandinMatch::Me(int64_t uid) {
  Game* g = Find(uid);
  return g ? g->At(uid) : nullptr;
}

// The pointer is good only while the player is still listed in the match, so callers should not
// keep it.
const rules::Match* StandinMatch::MatchOf(int64_t uid) const {
  auto it = games_.find(uid);
  return it == games_.end() ? nullptr : &it->second->match;
}

const std::array<MatchEntrant, 3>* StandinMatch::SeatsOf(int64_t uid) const {
  auto it = games_.find(uid);
  return it == games_.end() ? nullptr : &it->second->seats;
}

// Returns 0, which is no seat, when the player is in no match. Check for a match before using the
// result as an index.
int StandinMatch::SeatOf(int64_t uid) const {
  auto it = games_.find(uid);
  if (it == games_.end()) return 0;
  for (const Person& p : it->second->people)
    if (p.uid == uid) return it->second->SeatOf(p);
  return 0;
}

void StandinMatch::AddCommands(Commands& commands) {
  // Wraps a bare move into a command: Run finds the match and seat and refuses when there is none,
  // and fn only has to act on the match.
  const auto move = [this](auto fn) {
    return [this, fn](GameSession& s, const Attributes& a) {
      return Run(s, [&](rules::Match& m, int own) { fn(m, own, a); });
    };
  };
  commands.Add("SELECT", [this](GameSession& s, const Attributes& a) { return Select(s, a); });
  commands.Add("SELECTMH", [this](GameSession& s, const Attributes& a) { return SelectMapHelp(s, a); });
  commands.Add("ANSWER", move([](rules::Match& m, int own, const Attributes& a) {
                 // An unreadable answer is passed on as 0 and left to the match to judge.
                 m.Answer(own, Int(Get(a, "ANSWER")).value_or(0));
               }));
  commands.Add("TIP", move([](rules::Match& m, int own, const Attributes& a) {
                 // A missing, unreadable or negative tip becomes 0.
                 m.Tip(own, std::max(0, Int(Get(a, "TIP")).value_or(0)));
               }));
  // Does the same work as a listen that reports ready, for clients that say so in a command of its
  // own.
  commands.Add("READY", [this](GameSession& s, const Attributes&) {
    Game* g = Find(s.uid);
    if (Person* me = Me(s.uid); g && me && !g->match.finished()) {
      me->ready = true;
      StepWhenReady(*g);
    }
    return CommandAnswer{};
  });
  commands.Add("HELP", [this](GameSession& s, const Attributes& a) { return Help(s, a); });
  commands.Add("MESSAGE", [this](GameSession& s, const Attributes& a) { return Message(s, a); });
  commands.Add("SETCHATSTATE", [this](GameSession& s, const Attributes& a) { return ChatState(s, a); });
  commands.Add("RATEQUESTION", [this](GameSession& s, const Attributes& a) { return Rate(s, a); });
  commands.Add("WRONGQMARK", [this](GameSession& s, const Attributes&) { return Mark(s); });
  commands.Add("WRQCONFIRM", [this](GameSession& s, const Attributes& a) { return ConfirmReport(s, a); });
  commands.Add("CLOSEGAME", [this](GameSession& s, const Attributes& a) { return Close(s, Get(a, "WH")); });
  commands.Add("SERIESHELP", [this](GameSession& s, const Attributes& a) { return SeriesHelp(s, a); });
}

namespace {

/// Two different robots of the roster, each about the player's level, neither of them named as
/// anyone in `taken`: no two seats of a match carry one name.
std::array<MatchEntrant, 2> DrawRobots(rules::RandomSource& random, int level, const std::vector<std::string>& taken) {
  const int count = static_cast<int>(ROBOTS.size());
  const int first = random.Between(0, count - 1);
  // The second robot lies 1 to count - 1 places after the first, wrapping round, so it can never
  // be the same one. In a roster of six, first 4 and a step of 3 give (4 + 3) % 6 = 1.
  int kinds[] = {first, (first + random.Between(1, count - 1)) % count};
  const auto usable = [&](int kind, size_t drawn) {
    const std::string_view name = ROBOTS[static_cast<size_t>(kind)].name;
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) return false;
    // The second robot is checked against the first again, because either may have been moved on
    // from its drawn place to avoid a taken name.
    return drawn == 0 || kind != kinds[0];
  };
  std::array<MatchEntrant, 2> robots;
  for (size_t i = 0; i < robots.size(); ++i) {
    // The roster holds more robots than a match has other seats, so a free one is always found.
    for (int tries = 0; tries < count && !usable(kinds[i], i); ++tries) kinds[i] = (kinds[i] + 1) % count;
    const RobotKind& kind = ROBOTS[static_cast<size_t>(kinds[i])];
    // Keeps the level at 1 or more: a player of level 1 and a draw of -2 would otherwise give -1.
    const int near = std::max(1, level + random.Between(-ROBOT_LEVEL_SPREAD, ROBOT_LEVEL_SPREAD));
    // The level is worked out again from this sum below, since the added experience may carry the
    // robot into the next level.
    const int64_t xp = rules::Experience::LevelStart(near) + random.Between(0, ROBOT_XP_SPREAD);
    robots[i] = {kind.id,
                 kind.name,
                 xp,
                 rules::Experience::LevelOf(xp),
                 ROBOT_MIN_GAMES + random.Between(0, ROBOT_GAMES_SPREAD),
                 kind.country,
                 1 + random.Between(0, ROBOT_CASTLE_SPREAD),
                 kind.avatar,
                 random.Between(FIRST_ROBOT_SOLDIER, LAST_ROBOT_SOLDIER),
                 1};
  }
  return robots;
}

/// A tavern regular seated in a friendly match: played by a robot, under its own name, face and level.
MatchEntrant RegularEntrant(rules::RandomSource& random, const ChatRegular& regular) {
  const int64_t xp = rules::Experience::LevelStart(regular.level) + random.Between(0, ROBOT_XP_SPREAD);
  return {regular.id,
          regular.name,
          xp,
          rules::Experience::LevelOf(xp),
          ROBOT_MIN_GAMES + random.Between(0, ROBOT_GAMES_SPREAD),
          REGULAR_COUNTRY,
          1 + random.Between(0, ROBOT_CASTLE_SPREAD),
          regular.avatar,
          random.Between(FIRST_ROBOT_SOLDIER, LAST_ROBOT_SOLDIER),
          1};
}

/// Fills the seats after the players' (as many as `names`, which it extends): first with the
/// room's regulars, then with robots.
void SeatOthers(rules::RandomSource& random, const std::vector<int64_t>& regular_ids, std::vector<std::string>& names,
                std::array<MatchEntrant, rules::SEATS>& entrants) {
  const size_t players = names.size();
  std::vector<const ChatRegular*> regulars;
  for (int64_t id : regular_ids) {
    const ChatRegular* regular = FindChatRegular(id);
    // Unknown ids are passed over, and so are regulars for whom no seat is left.
    if (!regular || players + regulars.size() == rules::SEATS) continue;
    if (std::find(regulars.begin(), regulars.end(), regular) != regulars.end()) continue;
    regulars.push_back(regular);
    // Added before the robots are drawn, so that no robot takes a regular's name.
    names.emplace_back(regular->name);
  }
  // Two are drawn whether or not they are needed. Two is also enough, since at least one seat
  // belongs to a player.
  const std::array<MatchEntrant, 2> robots = DrawRobots(random, entrants[0].level, names);
  size_t seat = players;
  for (const ChatRegular* regular : regulars) entrants[seat++] = RegularEntrant(random, *regular);
  for (size_t r = 0; seat < rules::SEATS; ++seat, ++r) entrants[seat] = robots[r];
}

}  // namespace

void StandinMatch::Begin(GameSession& session, const GameRoom& room, const Start& start) {
  Begin(std::vector<GameSession*>{&session}, room, start);
}

// Seats the players in the order given, fills up with regulars and robots, and sends the opening.
// It does nothing when no session belongs to a stored player.
void StandinMatch::Begin(const std::vector<GameSession*>& sessions, const GameRoom& room, const Start& start) {
  std::vector<std::pair<GameSession*, const Player*>> people;
  for (GameSession* session : sessions) {
    const Player* player = session ? store_.FindById(session->uid) : nullptr;
    // Skips null sessions, unknown players and anyone beyond the third; the next line skips a
    // player listed twice.
    if (!player || people.size() == rules::SEATS) continue;
    if (std::any_of(people.begin(), people.end(), [&](const auto& p) { return p.second == player; })) continue;
    people.emplace_back(session, player);
  }
  if (people.empty()) return;
  // A player can be in one match only, so an earlier one is left before games_ is pointed at the
  // new match. Other players in the earlier match go on with a robot in this seat.
  for (const auto& [session, player] : people)
    if (Game* earlier = Find(session->uid)) HandOver(*earlier, session->uid);  // its robots stop
  const uint64_t id = ++next_game_;
  // A start that brings its own seed is repeated exactly, whatever the number of the match.
  auto game = std::make_shared<Game>(bank_, clock_, start.seed ? start.seed : seed_ + id * SEED_STEP);
  Game& g = *game;
  g.id = id;
  g.room = room;
  g.questions.Restrict(room.subjects);
  g.screen = std::string(MatchTags::SCREEN_PREFIX) + g.map.id();
  g.robots.SetPlay(robot_play_);

  std::array<MatchEntrant, rules::SEATS> entrants;
  for (size_t e = 0; e < people.size(); ++e) {
    const Player& player = *people[e].second;
    const PlayerRecord& r = player.record;
    entrants[e] = {player.id,      player.name,    r.xp, r.Level(), r.gamecount,
                   PLAYER_COUNTRY, r.castle_level, "",   1,         r.league};
    g.people.push_back({});
    g.people.back().uid = player.id;
    g.people.back().entrant = static_cast<int>(e);
  }
  std::vector<std::string> names;
  for (const auto& [session, player] : people) names.push_back(player->name);
  SeatOthers(g.robot_random, room.regulars, names, entrants);
  rules::MatchSetup setup;
  setup.rules = room.rules == MatchRules::Long ? rules::RuleSet::LONG : rules::RuleSet::SHORT;
  setup.random_order = start.random_order;
  setup.start_state = start.state;
  setup.start_round = start.round;
  setup.refuse_unoffered = true;
  for (size_t e = 0; e < rules::SEATS; ++e) setup.entrants[e] = {entrants[e].level, entrants[e].xp, START_TOWERS};
  g.match.Start(setup);
  // The match decides who sits where in Start, so the table by seat can be filled only now. If
  // entrant 0 is put in seat 3, its data goes to index 2.
  for (int e = 0; e < rules::SEATS; ++e)
    g.seats[static_cast<size_t>(g.match.SeatOfEntrant(e) - 1)] = entrants[static_cast<size_t>(e)];
  std::string who;
  // The sessions must show the match's screen and be listed in games_ before Flush, because
  // Schedule looks the match up through its first player and Listened compares the screens.
  for (const auto& [session, player] : people) {
    session->screen = g.screen;
    games_[session->uid] = game;
    who += (who.empty() ? "" : ", ") + std::to_string(session->uid);
  }
  log_("game: match " + std::to_string(g.id) + " of user " + who + " begins in room " + std::to_string(room.id));
  // The clients have shown the hall: the opening goes out at once.
  g.match.SetReady(true);
  g.match.Step();
  Flush(g);
}

// A start prepared in next_start_ is used once: it is cleared before the match begins, so the
// following match has the usual start.
void StandinMatch::Begin(const std::vector<GameSession*>& people, const GameRoom& room) {
  const Start start = next_start_.value_or(Start());
  next_start_.reset();
  Begin(people, room, start);
}

// Applies to running matches and to later ones, as Begin reads robot_play_. A match with several
// players is visited once for each, which only sets the same value again.
void StandinMatch::SetRobotPlay(rules::RobotPolicy::Play play) {
  robot_play_ = play;
  for (auto& [uid, game] : games_) game->robots.SetPlay(play);
}

void StandinMatch::Begin(GameSession& session, const GameRoom& room) {
  const Start start = next_start_.value_or(Start());
  next_start_.reset();
  Begin(session, room, start);
}

// Called when a client listens for news. The screen tells whether the player is still in the
// match, and READY tells whether it has finished showing the last message.
void StandinMatch::Listened(GameSession& session, const Attributes& listen) {
  Game* g = Find(session.uid);
  if (!g) return;
  if (session.screen != g->screen) {
    // The player has gone to another screen of the hall or the village: the match is left.
    if (!g->match.finished())
      log_("game: user " + std::to_string(session.uid) + " went away from match " + std::to_string(g->id));
    HandOver(*g, session.uid);
    return;
  }
  Person* me = g->At(session.uid);
  if (Get(listen, "READY") != READY_YES) {
    // One player who is still showing something holds up the match for all.
    me->ready = false;
    g->match.SetReady(false);
    return;
  }
  // Without this, a client that listens again while still ready would push the match on a second
  // time for the same message.
  if (me->ready) return;  // already counted for this showing
  me->ready = true;
  StepWhenReady(*g);
}

// Called whenever a player becomes ready or leaves. It does nothing until the last one is ready,
// and then lets the match go on and sends what came of it.
void StandinMatch::StepWhenReady(Game& g) {
  for (const Person& p : g.people)
    if (!p.ready) return;
  g.match.SetReady(true);
  g.match.Step();
  Flush(g);
}

// Removes the player from games_ and from the match's people together, so that a listed player can
// always be found in its match. A match that has ended or has no players left needs no robot.
void StandinMatch::HandOver(Game& g, int64_t uid) {
  const auto it = games_.find(uid);
  if (it == games_.end() || it->second.get() != &g) return;
  // Erasing the map entry may drop the last owner, while g is still used below.
  const std::shared_ptr<Game> keep = it->second;  // the match lives on while others play it
  games_.erase(it);
  const auto person = std::find_if(g.people.begin(), g.people.end(), [uid](const Person& p) { return p.uid == uid; });
  if (person == g.people.end()) return;
  // Read before the erase, since the seat is found through the person.
  const int seat = g.SeatOf(*person);
  g.people.erase(person);
  if (g.people.empty() || g.match.finished()) return;
  // A robot plays the seat from now on, beginning with what the seat has still to do.
  log_("game: a robot takes the seat of user " + std::to_string(uid) + " in match " + std::to_string(g.id));
  // The seat's command already had a timer for the player. Forgetting its serial makes Schedule
  // set a robot's timer for the same command; the old time limit finds no player in the seat and
  // does nothing.
  g.serials[static_cast<size_t>(seat - 1)] = 0;
  Schedule(g);
  // The player who left may have been the only one the others were waiting for.
  StepWhenReady(g);
}

// Puts a player who logs in again back into a running match. The match waits until the new client
// has shown the message sent here; a finished match is only forgotten.
void StandinMatch::LoggedIn(GameSession& session) {
  Game* g = Find(session.uid);
  if (!g) return;
  if (g->match.finished()) {
    games_.erase(session.uid);
    return;
  }
  Person& me = *g->At(session.uid);
  session.screen = g->screen;
  me.send_players = true;
  // The question goes out again only while it is open in the match and its tags have been made for
  // this player.
  me.send_question = g->match.open_question() != nullptr && !me.tag_question.empty();
  me.ready = false;
  g->match.SetReady(false);
  log_("game: user " + std::to_string(session.uid) + " is back in match " + std::to_string(g->id));
  news_(session.uid, MatchTags::Reconnect() + FullMessage(*g, me));
}

// Runs one move for the player and sends what followed. The result is OK even when the match
// ignored the move, because move returns nothing; Select calls the match itself to report a
// refusal.
template <typename Move>
CommandAnswer StandinMatch::Run(GameSession& session, Move&& move) {
  Game* g = Find(session.uid);
  if (!g || g->match.finished()) return {RESULT_NOT_NOW, ""};
  move(g->match, g->SeatOf(*g->At(session.uid)));
  Flush(*g);
  return {};
}

// Takes the messages gathered since the last call and sends each player one text. Every change to
// the match has to be followed by this, or the clients learn nothing and the next commands get no
// timer.
void StandinMatch::Flush(Game& g) {
  const std::vector<rules::MatchMessage> messages = g.match.TakeMessages();
  if (messages.empty()) return;
  // Half messages carry results only. They leave the last full state, the question and the
  // readiness as they are, so no client has to confirm them.
  bool half = false;
  std::map<int64_t, std::string> over;
  for (const rules::MatchMessage& m : messages) {
    g.tag_results = MatchTags::Results(m.results);
    half = m.kind == rules::MatchMessage::Kind::HALF;
    if (half) continue;
    if (m.question) {
      g.asked = m.question->tip ? g.questions.LastTip() : g.questions.LastChoice();
      for (Person& p : g.people) {
        // Made for each player separately, since the booster offers depend on its gold, its stock
        // and what it has used.
        p.tag_question = MatchTags::Question(*m.question, g.asked, Offers(g, p, *m.question));
        p.send_question = true;
        p.rated = p.marked = p.answer_counted = p.tip_counted = false;
      }
    }
    for (Person& p : g.people) {
      Count(g, p, m.results);
      if (m.with_player_record && m.results.game_over && !p.over) {
        // Set first, so that the experience and the counted game are booked once even if later
        // messages repeat the game over.
        p.over = true;
        over[p.uid] = GameOverTags(g, p, StandingOf(g, p, *m.results.game_over));
      }
    }
    g.last = m;
  }
  for (Person& p : g.people) {
    if (half) {
      news_(p.uid, g.tag_results);
    } else {
      // FullMessage adds the game over tags; the text from over follows with the broken series and
      // the player's new figures.
      news_(p.uid, FullMessage(g, p) + over[p.uid]);
      p.ready = false;  // the client has a message to show
    }
  }
  if (!half) g.match.SetReady(false);
  // Must come after FullMessage, which tells a new command from an old one by the serials that
  // Schedule updates.
  Schedule(g);
}

// Adds the results of one message to the player's totals for the result screen.
void StandinMatch::Count(const Game& g, Person& p, const rules::Results& results) {
  const int own = g.SeatOf(p);
  if (results.answer && !p.answer_counted) {
    p.answer_counted = true;
    const int answer = results.answer->answers[static_cast<size_t>(own - 1)];
    // A negative value is taken as no answer given, and counts neither as an answer nor as a
    // mistake.
    if (answer >= 0) {
      ++p.counts.answers;
      p.counts.right += answer == results.answer->good ? 1 : 0;
    }
  }
  if (results.tip_result && results.tip_info && !p.tip_counted) {
    p.tip_counted = true;
    const rules::TipInfo& info = *results.tip_info;
    // Players who are not in the order took no part in this tip question.
    if (std::find(info.order.begin(), info.order.end(), own) != info.order.end()) {
      ++p.counts.tips;
      p.counts.tips_won += results.tip_result->winner == own ? 1 : 0;
      const int accuracy = info.accuracy[static_cast<size_t>(own - 1)];
      if (accuracy > 0) {
        ++p.counts.rated_tips;
        // The sum and the number are kept apart so that a mean can be made of them: accuracies 80
        // and 90 give 170 over 2. Accuracies of 0 stay out of both.
        p.counts.accuracy_total += accuracy;
      }
    }
  }
}

// Puts the whole state together for one player: state, players, command, question, results and, at
// the end, the game over. It serves both normal news and a return to the match, and it clears the
// one-shot flags of what it has sent.
std::string StandinMatch::FullMessage(Game& g, Person& p) {
  if (!g.last) return "";
  const rules::MatchMessage& m = *g.last;
  const int own = g.SeatOf(p);
  std::string text = MatchTags::State(
      m, g.screen, own, g.chat, g.room.friendly ? MatchTags::ROOM_TYPE_FRIENDLY : MatchTags::ROOM_TYPE_COMPETITION);
  if (p.send_players) text += MatchTags::Players(g.seats, own, m.rules, static_cast<int64_t>(g.id), g.room.id);
  p.send_players = false;
  const rules::PendingCommand& pending = g.match.seat(own).pending;
  if (pending.command != rules::Command::NONE) {
    // The time left without the grace, which the client is not told about. A new command has no
    // deadline yet and gets its full time. For one already running, 7400 ms left is shown as 7
    // seconds, and it never drops below 1.
    const int64_t left = g.deadlines[static_cast<size_t>(own - 1)] - clock_.NowMs() - GRACE_MS;
    const bool fresh = pending.serial != g.serials[static_cast<size_t>(own - 1)];
    const int64_t seconds = fresh ? Seconds(pending.command) : std::max<int64_t>(1, left / 1000);
    text += MatchTags::Command(pending, seconds, MapBoosterPrices(p.uid));
  }
  if (p.send_question) text += p.tag_question;
  p.send_question = false;
  text += g.tag_results;
  if (m.results.game_over && p.over) text += p.over_tags;
  return text;
}

// Gives each seat with a new command one timer. It needs at least one player in the match, as it
// finds the shared pointer through the first of them.
void StandinMatch::Schedule(Game& g) {
  const std::weak_ptr<Game> game = games_.at(g.people.front().uid);
  for (int seat = 1; seat <= rules::SEATS; ++seat) {
    const rules::PendingCommand& pending = g.match.seat(seat).pending;
    uint32_t& serial = g.serials[static_cast<size_t>(seat - 1)];
    // The same serial means that this command already has its timer; a second one would make a
    // robot act twice or start the player's time afresh.
    if (pending.command == rules::Command::NONE || pending.serial == serial) continue;
    serial = pending.serial;
    const uint32_t s = pending.serial;
    if (g.InSeat(seat)) {
      // The grace leaves room for an answer sent in the last moment to arrive before the match
      // gives up on it.
      const int64_t wait = Seconds(pending.command) * 1000 + GRACE_MS;
      g.deadlines[static_cast<size_t>(seat - 1)] = clock_.NowMs() + wait;
      scheduler_.After(wait, [this, game, seat, s] { TimeOut(game, seat, s); });
    } else {
      scheduler_.After(g.robots.ThinkingMs(), [this, game, seat, s] { Robot(game, seat, s); });
    }
  }
}

// Acts for a robot when its thinking time is over, and Flush then sets the next timers, which
// keeps the match moving without a loop. The checks come first because the match may have changed
// while the timer ran.
void StandinMatch::Robot(const std::weak_ptr<Game>& game, int seat, uint32_t serial) {
  const std::shared_ptr<Game> g = game.lock();
  if (!g || g->people.empty() || g->match.finished()) return;  // the match was left or replaced
  // An outdated serial means that the command was dealt with in the meantime.
  if (g->match.seat(seat).pending.serial != serial || g->InSeat(seat)) return;
  g->robots.Act(g->match, seat);
  MaybeChat(*g, seat);
  Flush(*g);
}

// Runs for each timed command, answered or not. An answer in time leaves no pending command or a
// new serial, and the timer then ends without effect.
void StandinMatch::TimeOut(const std::weak_ptr<Game>& game, int seat, uint32_t serial) {
  const std::shared_ptr<Game> g = game.lock();
  if (!g || g->people.empty() || g->match.finished()) return;
  const rules::PendingCommand& pending = g->match.seat(seat).pending;
  if (pending.command == rules::Command::NONE || pending.serial != serial) return;
  const Person* p = g->InSeat(seat);
  if (!p) return;  // a robot has the seat now and acts in its own time
  log_("game: the time of user " + std::to_string(p->uid) + " ran out");
  g->match.TimeOut(seat);
  Flush(*g);
}

void StandinMatch::Chat(Game& g, int seat, const std::string& line) {
  for (const Person& p : g.people) news_(p.uid, MatchTags::Message(seat, line));
}

void StandinMatch::MaybeChat(Game& g, int seat) {
  if (!g.robot_random.Chance(CHAT_PERCENT)) return;
  Chat(g, seat, ROBOT_LINES[static_cast<size_t>(g.robot_random.Between(0, ROBOT_LINES.size() - 1))]);
}

// Gives the state of the two boosters that suit this kind of question. Used comes before locked,
// locked before stock and stock before the price, so a booster in stock is offered even to a
// player without gold.
std::array<int, 2> StandinMatch::Offers(const Game& g, const Person& p, const rules::ShownQuestion& q) const {
  const Player* player = store_.FindById(p.uid);
  const int own = g.SeatOf(p);
  // A booster counts as used if either the question or the seat says so.
  const int used = q.used_boosters[static_cast<size_t>(own - 1)] | g.match.seat(own).used_boosters;
  std::array<int, 2> offers{OFFER_LOCKED, OFFER_LOCKED};
  size_t i = 0;
  for (const QuestionBooster& b : QUESTION_BOOSTERS) {
    if (b.tip != q.tip) continue;
    const PlayerRecord* r = player ? &player->record : nullptr;
    // Boosters are numbered from 1, the price and stock lists from 0.
    const int64_t price = PlayerRecord::Boosters()[static_cast<size_t>(b.number - 1)].price;
    int& offer = offers[i++];
    if (used & static_cast<int>(b.booster))
      offer = OFFER_USED;
    else if (!r || !r->Unlocked(b.number))
      offer = OFFER_LOCKED;
    else if (r->stock[static_cast<size_t>(b.number - 1)] > 0)
      offer = OFFER_IN_STOCK;
    else
      offer = r->gold >= price ? static_cast<int>(price) : OFFER_NO_GOLD;
  }
  return offers;
}

// Lists the map boosters the player could use now, with price 0 for those in stock. With AIRBORNE
// in stock and FORTRESS affordable at 50, the text is "{AIRBORNE:0,FORTRESS:50}"; with none to
// offer it is "{}".
std::string StandinMatch::MapBoosterPrices(int64_t uid) const {
  const Player* player = store_.FindById(uid);
  if (!player) return "";
  const PlayerRecord& r = player->record;
  std::string text;
  for (const MapBoosterKind& b : MAP_BOOSTERS) {
    if (!r.Unlocked(b.number)) continue;  // a booster left out is not offered
    const int64_t price = PlayerRecord::Boosters()[static_cast<size_t>(b.number - 1)].price;
    const bool stock = r.stock[static_cast<size_t>(b.number - 1)] > 0;
    if (!stock && r.gold < price) continue;
    text += std::string(text.empty() ? "" : ",") + b.key + ":" + std::to_string(stock ? 0 : price);
  }
  return "{" + text + "}";
}

// Pays with one from the stock if there is one, otherwise with gold. Callers first make a dry run,
// which changes nothing, then use the booster, and only then pay, so a booster that the match
// refuses costs nothing.
int StandinMatch::Pay(int64_t uid, int booster, bool dry_run) {
  Player* player = store_.Edit(uid);
  if (!player) return RESULT_NO_SESSION;
  PlayerRecord& r = player->record;
  if (!r.Unlocked(booster)) return RESULT_NOT_NOW;
  int64_t& stock = r.stock[static_cast<size_t>(booster - 1)];
  const int64_t price = PlayerRecord::Boosters()[static_cast<size_t>(booster - 1)].price;
  if (stock <= 0 && r.gold < price) return RESULT_NOT_ENOUGH_GOLD;
  if (dry_run) return RESULT_OK;
  if (stock > 0)
    --stock;
  else
    r.gold -= price;
  store_.Save();
  return RESULT_OK;
}

CommandAnswer StandinMatch::Select(GameSession& s, const Attributes& a) {
  const int area = Int(Get(a, "AREA")).value_or(-1);
  if (area < 0) return {RESULT_BAD_REQUEST, ""};
  Game* g = Find(s.uid);
  if (!g || g->match.finished()) return {RESULT_NOT_NOW, ""};
  if (!g->match.Select(SeatOf(s.uid), area)) return {RESULT_NOT_NOW, ""};
  Flush(*g);
  return {};
}

// Selects an area with a map booster. An unknown type or area 0 becomes a plain selection without
// a booster.
CommandAnswer StandinMatch::SelectMapHelp(GameSession& s, const Attributes& a) {
  const int area = Int(Get(a, "AREA")).value_or(-1);
  const int type = Int(Get(a, "TYPE")).value_or(0);
  const auto kind = std::find_if(MAP_BOOSTERS.begin(), MAP_BOOSTERS.end(),
                                 [type](const MapBoosterKind& k) { return static_cast<int>(k.type) == type; });
  if (area < 0) return {RESULT_BAD_REQUEST, ""};
  if (kind == MAP_BOOSTERS.end() || area == 0) return Select(s, a);
  Game* g = Find(s.uid);
  if (!g || g->match.finished()) return {RESULT_NOT_NOW, ""};
  if (const int refusal = Pay(s.uid, kind->number, true); refusal != RESULT_OK) return {refusal, ""};
  const int own = SeatOf(s.uid);
  // Noted before the move, so that a booster used earlier in the match is not taken for one
  // applied now, and not charged again.
  const bool had = (g->match.seat(own).used_boosters & static_cast<int>(kind->booster)) != 0;
  // The attack's question is of the subject chosen (the match may ask it at once).
  if (kind->type == rules::MapBooster::SUBJECT && !had) g->questions.AskSubject(Int(Get(a, "CATID")).value_or(0));
  const bool accepted = g->match.SelectWithBooster(own, area, kind->type);
  const bool applied = accepted && !had && (g->match.seat(own).used_boosters & static_cast<int>(kind->booster)) != 0;
  // Takes the wish for a subject back when the booster did not take effect; otherwise a later
  // question would still follow it.
  if (!applied) g->questions.AskSubject(questions::QuestionPicker::ANY_SUBJECT);
  if (!accepted) return {RESULT_NOT_NOW, ""};
  if (applied) Pay(s.uid, kind->number, false);  // a fortress outside a war turn is not built, nor paid
  Flush(*g);
  const Player* player = store_.FindById(s.uid);
  return {RESULT_OK, applied && player ? PlayerTags::Both(*player, clock_.EpochMs()) : ""};
}

// Uses a question booster and returns its values. A result of 3 and 1 goes out as "3,1", followed
// by the player's new gold and stock.
CommandAnswer StandinMatch::Help(GameSession& s, const Attributes& a) {
  const std::string id = Get(a, "HELP");
  const auto kind = std::find_if(QUESTION_BOOSTERS.begin(), QUESTION_BOOSTERS.end(),
                                 [&id](const QuestionBooster& b) { return id == b.id; });
  if (kind == QUESTION_BOOSTERS.end()) return {RESULT_BAD_REQUEST, ""};
  Game* g = Find(s.uid);
  if (!g || g->match.finished()) return {RESULT_NOT_NOW, ""};
  const rules::ShownQuestion* q = g->match.open_question();
  const int own = SeatOf(s.uid);
  const rules::PendingCommand& pending = g->match.seat(own).pending;
  const rules::Command asked = kind->tip ? rules::Command::TIP : rules::Command::ANSWER;
  // A booster helps with the question the player is answering now, once a match.
  if (!q || q->tip != kind->tip || pending.command != asked ||
      (g->match.seat(own).used_boosters & static_cast<int>(kind->booster)))
    return {RESULT_NOT_NOW, ""};
  if (const int refusal = Pay(s.uid, kind->number, true); refusal != RESULT_OK) return {refusal, ""};
  const std::optional<rules::BoosterAnswer> answer = g->match.UseBooster(own, kind->booster);
  if (!answer) return {RESULT_NOT_NOW, ""};
  Pay(s.uid, kind->number, false);
  std::string values;
  for (int v : answer->values) values += (values.empty() ? "" : ",") + std::to_string(v);
  const Player* player = store_.FindById(s.uid);
  return {RESULT_OK, matchtags::Element("HELP").Attr("HELP", id).Attr("RESULT", values).Text() + CRLF +
                         (player ? PlayerTags::Both(*player, clock_.EpochMs()) : "")};
}

// Shows the player's line to all in the match, and sometimes lets a robot reply. Chat still works
// after the match has finished, but robots no longer answer then.
CommandAnswer StandinMatch::Message(GameSession& s, const Attributes& a) {
  Game* g = Find(s.uid);
  if (!g) return {RESULT_NOT_NOW, ""};
  const std::string line = CleanLine(Get(a, "TEXT"));
  if (line.empty()) return {RESULT_BAD_REQUEST, ""};
  const int own = SeatOf(s.uid);
  Chat(*g, own, line);  // every line comes back to its sender as a tag
  int robot = 0;
  // Counting down leaves the lowest seat held by a robot, or 0 when players have all three.
  for (int seat = rules::SEATS; seat >= 1; --seat)
    if (!g->InSeat(seat)) robot = seat;
  if (robot == 0 || g->match.finished() || !g->robot_random.Chance(REPLY_PERCENT)) return {};
  const std::weak_ptr<Game> game = games_.at(s.uid);
  const std::string reply = ROBOT_REPLIES[static_cast<size_t>(g->robot_random.Between(0, ROBOT_REPLIES.size() - 1))];
  // The reply was drawn beforehand, so the delay does not change the order of the random draws. If
  // the match has been left by then, nothing is sent.
  scheduler_.After(REPLY_DELAY_MS, [this, game, robot, reply] {
    if (const std::shared_ptr<Game> later = game.lock(); later && !later->people.empty()) Chat(*later, robot, reply);
  });
  return {};
}

CommandAnswer StandinMatch::ChatState(GameSession& s, const Attributes& a) {
  const std::string enabled = Get(a, "ENABLED");
  if (enabled != "0" && enabled != "1") return {RESULT_BAD_REQUEST, ""};
  Game* g = Find(s.uid);
  if (!g) return {RESULT_NOT_NOW, ""};
  int& chat = g->chat[static_cast<size_t>(SeatOf(s.uid) - 1)];
  // Changes only the chat bit and keeps whatever else the seat's value holds.
  chat = enabled == "1" ? chat & ~MatchTags::CHAT_OFF : chat | MatchTags::CHAT_OFF;
  return {};
}

CommandAnswer StandinMatch::Rate(GameSession& s, const Attributes& a) {
  const std::string rate = Get(a, "RATE");
  if (rate != "1" && rate != "5") return {RESULT_BAD_REQUEST, ""};
  Game* g = Find(s.uid);
  Person* me = Me(s.uid);
  if (!g || !me || !g->asked || me->rated) return {RESULT_NOT_NOW, ""};
  me->rated = true;
  log_("game: question " + std::to_string(g->asked->id) + " rated " + rate + " by user " + std::to_string(s.uid));
  return {};
}

// A question can be marked once, and only if it allows marking and is not yet verified. It then
// waits in the player's own list, which outlives the match.
CommandAnswer StandinMatch::Mark(GameSession& s) {
  Game* g = Find(s.uid);
  Person* me = Me(s.uid);
  if (!g || !me || !g->asked || me->marked || !g->asked->markable || g->asked->verified) return {RESULT_NOT_NOW, ""};
  me->marked = true;
  std::vector<const questions::Question*>& marked = marked_[s.uid];
  if (marked.size() >= MAX_MARKED) marked.erase(marked.begin());  // the oldest waits no longer
  marked.push_back(g->asked);
  log_("game: question " + std::to_string(g->asked->id) + " marked as wrong by user " + std::to_string(s.uid));
  return {};
}

// Settles the question that has waited longest, the same one that HallNews shows. Reason 0 drops
// it without a report, so the player is not asked about it again.
CommandAnswer StandinMatch::ConfirmReport(GameSession& s, const Attributes& a) {
  auto it = marked_.find(s.uid);
  if (it == marked_.end() || it->second.empty()) return {RESULT_NOT_NOW, ""};
  // Points into the question bank, so it stays valid after the entry is erased from the list.
  const questions::Question* q = it->second.front();
  it->second.erase(it->second.begin());
  const int reason = Int(Get(a, "REASON")).value_or(0);
  if (reason != 0) {
    reports_.push_back({s.uid, q->text, reason, Int(Get(a, "MISTAKES")).value_or(0), CleanLine(Get(a, "COMMENT"))});
    log_("game: question " + std::to_string(q->id) + " reported as wrong by user " + std::to_string(s.uid));
  }
  // Back in the hall, the next message brings the hall again: the next question that waits for
  // its report, or none, so that the hall's own window returns.
  if (s.screen == WaitHall::WAIT) news_(s.uid, HallNews(s));
  return {};
}

// Handles three cases: leaving a running match, which shows the result first; closing a result,
// which may lead on through back_; and the plain way back to the hall or village.
CommandAnswer StandinMatch::Close(GameSession& s, const std::string& where) {
  if (Game* g = Find(s.uid)) {
    Person& me = *g->At(s.uid);
    // Once the game over has been sent, the result's own close leads to the hall, even while the
    // match still plays its last steps: leaving then would hide the result and hold the player
    // on the match screen.
    const bool early = !g->match.finished() && !me.over;
    std::string left;
    if (early) {
      // The player leaves with the standing of the moment, and sees the result at once; where
      // others play on, a robot takes the seat.
      if (g->people.size() == 1) g->match.Leave(g->SeatOf(me));
      log_("game: user " + std::to_string(s.uid) + " left match " + std::to_string(g->id));
      me.over = true;
      // Built before HandOver, which erases the person that me refers to and may release the
      // match.
      const std::string record = GameOverTags(*g, me, StandingOf(*g, me, g->match.Standing()));
      left = WaitHall::StateElement(LEFT_GAME) + me.over_tags + record;
    }
    HandOver(*g, s.uid);  // alone, its robots find no match and stop
    if (early) {
      s.screen = LEFT_GAME;
      news_(s.uid, left);
      return {};
    }
  }
  // The callback gets the first say when a result is closed, except when the player asked for the
  // village.
  if (back_ && where != WaitHall::VILLAGE && back_(s)) return {};
  // The result's close goes back to the hall, or to the village where it asks for it (to play
  // the video chosen there).
  s.screen = where == WaitHall::VILLAGE ? WaitHall::VILLAGE : WaitHall::WAIT;
  Player* player = store_.Edit(s.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  const int64_t now = clock_.EpochMs();
  // Brings the record up to the present moment before its figures are sent.
  player->record.Settle(now);
  const std::string screen = s.screen == WaitHall::WAIT ? HallNews(s) : WaitHall::StateElement(s.screen);
  news_(s.uid, screen + PlayerTags::Both(*player, now));
  return {};
}

std::string StandinMatch::HallNews(const GameSession& s) const {
  std::string news = WaitHall::StateElement(s.screen) + WaitHall::HallElements(s);
  if (auto it = marked_.find(s.uid); it != marked_.end() && !it->second.empty())
    news += MatchTags::WrongQuestion(*it->second.front());
  return news;
}

// Answers the offer to save a broken series. Any command other than USE declines it, and the offer
// is gone either way; too little gold leaves it open.
CommandAnswer StandinMatch::SeriesHelp(GameSession& s, const Attributes& a) {
  auto it = offers_.find(s.uid);
  // The game id ties the answer to its own offer, so a late answer to an older one is refused.
  if (it == offers_.end() || Get(a, "GAMEID") != std::to_string(it->second.game_id)) return {RESULT_NOT_NOW, ""};
  Player* player = store_.Edit(s.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  PlayerRecord& r = player->record;
  const SeriesOffer offer = it->second;
  if (Get(a, "CMD") == "USE") {
    // The saver used depends on how many were used before: at saver level 1 it is booster 9, kept
    // at stock[8].
    const int booster = FIRST_SERIES_BOOSTER + std::min(r.series.saver_level, PlayerRecord::MAX_SAVER_LEVEL);
    int64_t& stock = r.stock[static_cast<size_t>(booster - 1)];
    if (r.Unlocked(booster) && stock > 0) {
      --stock;
    } else if (r.gold >= offer.price) {
      r.gold -= offer.price;
    } else {
      return {RESULT_NOT_ENOUGH_GOLD, ""};
    }
    // The lost match now counts as a win: a series of 4 that was broken goes on at 5.
    r.series.wins = r.series.prev_wins + 1;
    r.series.best_wins = std::max(r.series.best_wins, r.series.wins);
    r.series.saver_level = std::min(r.series.saver_level + 1, PlayerRecord::MAX_SAVER_LEVEL);
    // Only the difference to a first place, because the match's own experience has been booked
    // already.
    r.xp += offer.saved_xp;
    log_("game: user " + std::to_string(s.uid) + " saved a series of " + std::to_string(r.series.prev_wins));
  }
  offers_.erase(it);
  const int64_t now = clock_.EpochMs();
  r.Settle(now);
  store_.Save();
  return {RESULT_OK, PlayerTags::Both(*player, now)};
}

// Adds the clan's share to a gain already worked out, and raises total by it. Call it once per
// gain, since a second call would add the bonus again.
void StandinMatch::AddClanBonus(int64_t uid, rules::ExperienceGain& gain) const {
  const int level = clan_level_ ? clan_level_(uid) : 0;
  if (level <= 0) return;
  gain.clan_percent = level * CLAN_PERCENT_PER_LEVEL;
  const int64_t earned = gain.base + gain.share_bonus + gain.level_bonus + gain.series_bonus + gain.second_series_bonus;
  // Adding 50 before the division rounds in whole numbers: 15 percent of 130 is (1950 + 50) / 100
  // = 20, where 19.5 would otherwise be cut to 19.
  gain.clan_bonus = static_cast<int>((earned * gain.clan_percent + 50) / 100);  // halves up
  gain.total += gain.clan_bonus;
}

// The match works out its result for entrant 0 only. For the other players this makes the same
// figures anew from their own seat, level and experience.
rules::GameOverResult StandinMatch::StandingOf(const Game& g, const Person& p,
                                               const rules::GameOverResult& over) const {
  if (p.entrant == 0) return over;
  rules::GameOverResult r = over;
  r.seat = g.SeatOf(p);
  // The placings list seats from first to last. With {3, 1, 2}, seat 1 stands at index 1 and so
  // has place 2.
  r.place = static_cast<int>(std::find(r.placings.begin(), r.placings.end(), r.seat) - r.placings.begin()) + 1;
  const MatchEntrant& me = g.seats[static_cast<size_t>(r.seat - 1)];
  std::array<int, 2> opponents{};
  int64_t total = 0;
  for (int seat = 1, k = 0; seat <= rules::SEATS; ++seat) {
    total += g.match.seat(seat).points;
    if (seat != r.seat) opponents[static_cast<size_t>(k++)] = g.seats[static_cast<size_t>(seat - 1)].level;
  }
  r.gain = rules::Experience::Gain(me.level, r.place, g.match.seat(r.seat).points, total, opponents[0], opponents[1]);
  r.old_xp = me.xp;
  r.old_level = me.level;
  r.new_xp = me.xp + r.gain.total;
  r.new_level = rules::Experience::LevelOf(r.new_xp);
  r.level_changed = r.new_level != r.old_level;
  r.level_start = rules::Experience::LevelStart(r.new_level);
  r.next_level_xp = rules::Experience::LevelStart(r.new_level + 1);
  return r;
}

// Books the match in the player's record and makes the closing tags. The game over and division go
// to p.over_tags, to be repeated on later messages; the returned text holds the broken series and
// new figures, to be sent once.
std::string StandinMatch::GameOverTags(Game& g, Person& p, const rules::GameOverResult& result) {
  Player* player = store_.Edit(p.uid);
  if (!player) return "";
  PlayerRecord& r = player->record;
  rules::GameOverResult over = result;
  // A friendly match is played for fun: it earns no experience and leaves the series and the
  // last places as they were.
  const bool counts = !g.room.friendly;
  if (counts) {
    AddClanBonus(p.uid, over.gain);
  } else {
    over.gain = rules::ExperienceGain{};
  }
  // Worked out again because the clan bonus or the friendly room has changed the gain since the
  // match calculated it.
  over.new_xp = over.old_xp + over.gain.total;
  over.new_level = rules::Experience::LevelOf(over.new_xp);
  over.level_changed = over.new_level != over.old_level;
  over.level_start = rules::Experience::LevelStart(over.new_level);
  over.next_level_xp = rules::Experience::LevelStart(over.new_level + 1);
  const int64_t now = clock_.EpochMs();
  r.Settle(now);
  // Added to what the record holds now, which may differ from the experience the player had when
  // it was seated.
  r.xp += over.gain.total;
  ++r.gamecount;
  // A level without a message of its own brings the gold it announces.
  if (over.level_changed && !*matchtags::ResultTags::LevelText(over.new_level))
    r.gold += matchtags::ResultTags::LEVEL_GIFT_GOLDS;
  // In a friendly match CountPlace is not even called, which is what leaves the series alone.
  const bool broken = counts && r.CountPlace(over.place);

  std::vector<MatchTags::DivisionLine> division{{player->id, r.xp, r.Level()}};
  for (size_t i = 0; i < ROBOTS.size(); ++i)
    division.push_back({ROBOTS[i].id, ROBOT_DIVISION_XP[i], 1 + static_cast<int>(i)});
  RoomOver room;
  if (auto it = room_over_.find(g.room.id); it != room_over_.end()) {
    std::array<int, 3> placings{};
    // Turns seats by place into places by seat: {3, 1, 2} becomes {2, 3, 1}, as seat 1 came
    // second, seat 2 third and seat 3 first. Entries that are no seat are left out.
    for (size_t i = 0; i < over.placings.size() && i < placings.size(); ++i)
      if (over.placings[i] >= 1 && over.placings[i] <= 3) placings[size_t(over.placings[i] - 1)] = int(i) + 1;
    room = it->second(p.uid, placings);
  }
  p.over_tags = MatchTags::GameOver(over, g.room.id, p.counts, r.gold, room.mini) + room.tags +
                MatchTags::Division(division, DIVISION_UP, DIVISION_DOWN);
  const std::string series = broken ? BrokenSeries(g, p, over, r) : "";
  store_.Save();
  log_("game: match " + std::to_string(g.id) + " of user " + std::to_string(p.uid) + " is over, place " +
       std::to_string(over.place) + ", " + std::to_string(over.gain.total) + " experience");
  // Called after the save, so a listener finds the result already stored.
  if (finished_) finished_(p.uid, over.place);
  return series + PlayerTags::Both(*player, now);
}

// Makes the message for a lost series and records the offer to save it. A new offer replaces one
// that the player never answered.
std::string StandinMatch::BrokenSeries(const Game& g, const Person& p, const rules::GameOverResult& over,
                                       const PlayerRecord& r) {
  const int own = g.SeatOf(p);
  int64_t total = 0;
  for (int seat = 1; seat <= rules::SEATS; ++seat) total += g.match.seat(seat).points;
  const auto share = [total](int64_t points) {
    // A match without points gives shares of 0 and no division by zero; 3000 points out of 10000
    // give 0.3.
    return total > 0 ? static_cast<double>(points) / static_cast<double>(total) : 0.0;
  };
  MatchTags::Broken b;
  b.game_id = static_cast<int64_t>(g.id);
  b.place = over.place;
  b.points = g.match.seat(own).points;
  b.share = share(b.points);
  b.opponents_level = over.gain.opponents_level;
  b.own_seat = own;
  // The other two seats in ascending order: seat 1 faces 2 and 3, seat 2 faces 1 and 3, seat 3
  // faces 1 and 2.
  b.opp1 = own == 1 ? 2 : 1;
  b.opp2 = own == 3 ? 2 : 3;
  for (size_t k = 0; k < 2; ++k) {
    const int seat = k == 0 ? b.opp1 : b.opp2;
    b.opponents[k] = g.seats[static_cast<size_t>(seat - 1)];
    b.opponent_places[k] = g.match.CurrentPlace(seat);
    b.opponent_points[k] = g.match.seat(seat).points;
    b.opponent_shares[k] = share(b.opponent_points[k]);
  }
  b.xp = over.gain.total;
  b.series = r.series.prev_wins;
  b.noloss = r.series.noloss;
  // What the match would have brought as a first place, which saving the series gives.
  b.saved = rules::Experience::Gain(over.old_level, 1, b.points, total, b.opponents[0].level, b.opponents[1].level);
  // The clan bonus was part of the real gain, so it has to be in this one too for the difference
  // below to be fair.
  AddClanBonus(p.uid, b.saved);
  // Each saver used makes the next one dearer: at saver level 2 the price is three times the base.
  b.price = SERIES_SAVE_PRICE * (1 + r.series.saver_level);
  b.counts = p.counts;
  // If a first place would have brought 500 and the match brought 180, saving adds 320. The lower
  // bound keeps a save from ever taking experience away.
  offers_[p.uid] = {b.game_id, b.price, std::max<int64_t>(0, b.saved.total - over.gain.total)};
  return MatchTags::BrokenSeries(b);
}

}  // namespace standin
