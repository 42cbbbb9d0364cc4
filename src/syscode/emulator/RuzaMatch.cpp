// The emulated match's flow: seating, the triggers and moves handed to the rules, the robots,
// and the seat records that the emulator's tags and timers read.
#include "syscode/emulator/RuzaMatch.h"

#include <charconv>
#include <sstream>

#include "matchtags/ResultTags.h"
#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr int FIRST_ROBOT_SOLDIER = 2, LAST_ROBOT_SOLDIER = 9;
constexpr const char* DEFAULT_ROBOTS[] = {"Bertille", "Gontran"};

std::string Setting(const char* name) { return Util::StringVal(Config::semuparams[name]); }

/// A whole number, or `fallback` when the text is empty or no number.
int ParseInt(const std::string& text, int fallback) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12a" stops at the letter and gives the fallback, as does a
  // number too large for an int.
  return error == std::errc() && ptr == end ? value : fallback;
}

rules::RuleSet RuleSetting() { return Ruza::GameRule() == 0 ? rules::RuleSet::LONG : rules::RuleSet::SHORT; }

/// The map of the emulator's settings: each area's neighbours as comma-separated numbers, or the
/// built-in map when it lists none.
std::unique_ptr<rules::MatchMap> MapSetting() {
  if (Ruza::map_neighbours.empty()) return std::make_unique<rules::MatchMap>(rules::MatchMap::Builtin());
  std::vector<std::vector<int>> neighbours;
  for (const std::string& line : Ruza::map_neighbours) {
    std::vector<int> list;
    // A field that does not parse is kept as neighbour 0 rather than dropped.
    for (const std::string& field : Sys::Split(line, ',')) list.push_back(ParseInt(field, 0));
    neighbours.push_back(std::move(list));
  }
  return std::make_unique<rules::MatchMap>(Ruza::map_id, Ruza::map_areanum, neighbours);
}

/// The attributes of a command's `CMD` tag between `CMD` and `TO`.
rt::XmlAttributes CommandAttributes(const rules::PendingCommand& command) {
  rt::XmlAttributes attributes;
  switch (command.command) {
    case rules::Command::SELECT:
      attributes.Add("AVAILABLE", Util::IntToHex(command.available, 6));
      if (command.map_boosters) attributes.Add("MAPHELPS", "{AIRBORNE:1000,SUBJECT:1000,FORTRESS:900}");
      break;
    case rules::Command::ANSWER:
      // Opponent 0 means that there is none to name, so the attribute is left out.
      if (command.opponent) attributes.Add("OPPONENT", command.opponent);
      break;
    case rules::Command::TIP:
      if (command.all_three) attributes.Add("PLAYERS", 3);
      break;
    case rules::Command::NONE: break;
  }
  return attributes;
}
}  // namespace

// Only the text before the first comma counts. An empty setting gives 0, which RuleSetting maps to
// the long rules, while text that is no number gives 1 and so the short rules.
int Ruza::GameRule() {
  const std::string text = Setting("RULES");
  const std::string first = text.substr(0, text.find(','));
  if (first.empty()) return 0;
  return ParseInt(first, 1);
}

// Lets the rules and the robots draw from the loop's own generator, the one that SeatPlayers also
// uses.
class RuzaMatch::Chance final : public rules::RandomSource {
 public:
  explicit Chance(rt::Loop& loop) : loop_(loop) {}
  double NextDouble() override { return loop_.GetRandom().NextDouble(); }

 private:
  rt::Loop& loop_;
};

class RuzaMatch::Time final : public rules::Clock {
 public:
  explicit Time(rt::Loop& loop) : loop_(loop) {}
  int64_t NowMs() const override { return loop_.NowMs(); }

 private:
  rt::Loop& loop_;
};

// `robots_` is built from `*chance_`, so `chance_` must stay declared before `robots_` in the
// class: members are initialised in declaration order, whatever this list says.
RuzaMatch::RuzaMatch(rt::Loop& loop)
    : loop_(loop),
      chance_(std::make_unique<Chance>(loop)),
      time_(std::make_unique<Time>(loop)),
      questions_(Config::rtl),
      robots_(*chance_) {}

// Defined here because the unique pointers need the complete `Chance` and `Time` to delete them,
// and the header only declares those classes.
RuzaMatch::~RuzaMatch() = default;

// Reads everything but the entrants, which StartGame adds once it has built the robots' records.
rules::MatchSetup RuzaMatch::Setup() const {
  rules::MatchSetup setup;
  setup.rules = RuleSetting();
  setup.random_order = Setting("RANDOMORDER") == "1";
  setup.start_state = ParseInt(Setting("STARTSTATE"), 0);
  setup.start_round = ParseInt(Setting("STARTROUND"), 1);
  return setup;
}

// Does nothing without a client record. Otherwise the order matters: the old match is left first,
// the rules are started with the entrants, and only then can the players be put on the seats that
// the rules gave them.
void RuzaMatch::StartGame() {
  if (!Ruza::mydata) return;
  Ruza::LeaveMatch();  // the robots of an earlier match stop
  std::array<std::shared_ptr<RuzaPlayer>, 3> entrants{Ruza::mydata};
  for (size_t i = 0; i < 2; ++i) {
    std::string name = Setting(i == 0 ? "OPP1" : "OPP2");
    entrants[i + 1] = std::make_shared<RuzaPlayer>(name.empty() ? DEFAULT_ROBOTS[i] : name);
  }
  rules::MatchSetup setup = Setup();
  for (size_t i = 0; i < 3; ++i) {
    setup.entrants[i] = rules::Entrant{entrants[i]->xplevel, entrants[i]->xppoints, entrants[i]->starttowers};
  }
  map_ = MapSetting();
  Ruza::screen = "MAP_" + map_->id();
  match_ = std::make_unique<rules::Match>(*map_, questions_, *chance_, *time_);
  match_->Start(setup);
  SeatPlayers(entrants);
  // Serials remembered from an earlier match could equal those of the new one, and SyncCommand
  // would then take a new command for one already set.
  serials_ = {};
  tag_question_.clear();
  tag_results_.clear();
  send_question_ = false;
  // The player list goes out once, with the first whole answer of the match.
  send_players_ = true;
  last_.reset();
  Flush(false);  // a prepared start state is written into the seats; it goes out at the trigger
}

// Entrant 0 is the client and 1 and 2 are the robots, but the seat of each comes from the rules.
// Seats count from 1, so position 0 of `players` stays null, and loops over the whole array must
// skip it.
void RuzaMatch::SeatPlayers(const std::array<std::shared_ptr<RuzaPlayer>, 3>& entrants) {
  Ruza::players = {};
  for (int entrant = 0; entrant < 3; ++entrant) {
    const int seat = match_->SeatOfEntrant(entrant);
    Ruza::players[static_cast<size_t>(seat)] = entrants[static_cast<size_t>(entrant)];
  }
  for (int seat = 1; seat <= 3; ++seat) {
    const int soldier = static_cast<int>(loop_.GetRandom().NextInt(FIRST_ROBOT_SOLDIER, LAST_ROBOT_SOLDIER));
    Ruza::players[static_cast<size_t>(seat)]->InitGame(seat, Sys::mydata.soldier, soldier);
  }
}

// Common path of all moves, from the client or a robot. Moves before the first StartGame are
// dropped. Readiness is handed over before the move so that the rules work with the current value,
// and a move that yields no message sends no answer.
template <typename Move>
void RuzaMatch::Run(Move&& move) {
  if (!match_) return;
  match_->SetReady(Ruza::isready);
  move(*match_);
  Flush();
}

void RuzaMatch::HandleGamePhase() {
  Run([](rules::Match& m) { m.Step(); });
}

void RuzaMatch::Select(int seat, int area) {
  Run([&](rules::Match& m) { m.Select(seat, area); });
}

void RuzaMatch::SelectMapHelp(const rt::Value& tag) {
  const int seat = Ruza::OwnSeat();
  const int area = IntVal(tag["AREA"]);
  const int type = ParseInt(Util::StringVal(tag["TYPE"]), 0);
  using rules::MapBooster;
  // The range is checked before the cast, so that a type outside 1 to 3 becomes NONE. A tag with
  // area 5 and type 4 thus ends as a plain selection of area 5.
  const MapBooster booster = type >= 1 && type <= 3 ? static_cast<MapBooster>(type) : MapBooster::NONE;
  Run([&](rules::Match& m) {
    if (area == 0 || booster == MapBooster::NONE) {
      m.Select(seat, area);
    } else {
      m.SelectWithBooster(seat, area, booster);
    }
  });
}

void RuzaMatch::Tip(int seat, int value) {
  Run([&](rules::Match& m) { m.Tip(seat, value); });
}

void RuzaMatch::Answer(int seat, int answer) {
  Run([&](rules::Match& m) { m.Answer(seat, answer); });
}

// Returns true in every case, even when nothing is played, so the emulator never falls back to its
// own choice while this flow is installed.
bool RuzaMatch::PlayRobot(int seat) {
  if (seat == Ruza::OwnSeat()) return true;  // the client's seat is never played for it
  Run([&](rules::Match& m) { robots_.Act(m, seat); });
  return true;
}

// Without a match the three readers give neutral values: no area on offer, -1 as the answer and 0
// as the tip.
uint32_t RuzaMatch::AvailableAreas() const { return match_ ? match_->available() : 0; }
int RuzaMatch::RightAnswer() const { return match_ ? match_->choice_good() : -1; }
int64_t RuzaMatch::TipRightValue() const { return match_ ? match_->tip_good() : 0; }

namespace {
// Joins the values with commas and no trailing one: 1 and 3 become "1,3". No answer from the rules
// gives an empty text.
std::string Joined(const std::optional<rules::BoosterAnswer>& answer) {
  std::string text;
  if (!answer) return text;
  for (int v : answer->values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}
}  // namespace

// Asked only when the client spends the booster, which the rules then count as used.
std::string RuzaMatch::HalfRemoved() const {
  // Although the method is const, this call can change the match, because the constness of the
  // pointer does not extend to the object it points to.
  return match_ ? Joined(match_->UseBooster(Ruza::OwnSeat(), rules::Booster::HALF)) : "";
}

std::string RuzaMatch::AnswerPercents() const {
  return match_ ? Joined(match_->UseBooster(Ruza::OwnSeat(), rules::Booster::ANSWERS)) : "";
}

// The match object is kept, not reset: Quit still reads the standing from it after this call.
void RuzaMatch::Leave() {
  if (!match_) return;
  const int own = Ruza::OwnSeat();
  if (own) match_->Leave(own);
  for (const std::shared_ptr<RuzaPlayer>& player : Ruza::players) {
    if (!player) continue;
    player->ClearCommand();
    player->robotcommandtimer.Cancel();
  }
  // Messages caused by the leaving are taken and dropped, or the next Flush would treat them as
  // news.
  match_->TakeMessages();
}

std::string RuzaMatch::Quit() {
  // Read before Leave, so that the seat's leaving cannot influence whether the match counts as
  // still running.
  const bool running = match_ && !match_->finished();
  Leave();
  if (!running) return "";
  const rules::GameOverResult over = match_->Standing();
  TakeGameOver(over);
  return GameOverTags(over);
}

// Every message is worked into the records, but at most one answer is composed, in the form of the
// last message. If a whole message is followed by a half one, the seats come from the first and
// the answer carries only the results of the second.
void RuzaMatch::Flush(bool send) {
  if (!match_) return;
  const std::vector<rules::MatchMessage> messages = match_->TakeMessages();
  if (messages.empty()) return;
  bool half = false;
  for (const rules::MatchMessage& message : messages) {
    // Comes before the test for a half message because both kinds carry results.
    TakeResults(message);
    half = message.kind == rules::MatchMessage::Kind::HALF;
    // A half message leaves the seats and `last_` alone, so a later repeat still has a whole state
    // to show.
    if (half) continue;
    SyncSeats(message);
    if (message.question) {
      tag_question_ = QuestionTag(*message.question);
      // The flag stays set until a whole answer is composed, so a question is not lost when a half
      // answer goes out first.
      send_question_ = true;
    }
    if (message.with_player_record && message.results.game_over) TakeGameOver(*message.results.game_over);
    last_ = message;
  }
  // Without any whole message so far there is no state to answer with, and nothing is sent.
  if (!send || !last_) return;
  half ? AnswerHalfResult() : AnswerAllPlayers();
}

// Replaces the earlier tags instead of appending, so only the newest message's results are held.
void RuzaMatch::TakeResults(const rules::MatchMessage& message) { tag_results_ = ResultTags(message.results); }

void RuzaMatch::SyncSeats(const rules::MatchMessage& message) {
  for (int seat = 1; seat <= rules::SEATS; ++seat) {
    const std::shared_ptr<RuzaPlayer>& player = Ruza::players[static_cast<size_t>(seat)];
    if (!player) continue;
    // Seats count from 1 here, while the message's array counts from 0.
    const rules::Seat& s = message.seats[static_cast<size_t>(seat - 1)];
    player->points = static_cast<int>(s.points);
    player->base = s.base;
    player->basestate = s.basestate;
    player->selection = s.selection;
    player->answer = s.answer;
    player->tipanswer = s.tip;
    player->tiptime = s.tip_time;
    player->tipaccuracy = s.tip_accuracy;
    player->passive = s.passive;
    player->deadtime = s.deadtime;
    // Bits are only added, so a booster already marked in the seat's record stays marked even if
    // the rules do not report it.
    player->usedhelps |= s.used_boosters;
    SyncCommand(seat, s.pending);
  }
}

void RuzaMatch::SyncCommand(int seat, const rules::PendingCommand& command) {
  RuzaPlayer& player = *Ruza::players[static_cast<size_t>(seat)];
  uint32_t& serial = serials_[static_cast<size_t>(seat - 1)];
  if (command.command == rules::Command::NONE) {
    player.ClearCommand();
    return;
  }
  // The same serial with the command still in place means that it was set by an earlier message.
  // Returning here keeps a robot's running timer, which the cancel below would otherwise stop at
  // each message. If the command has been cleared meanwhile, it is set again.
  if (command.serial == serial && !player.cmd.empty()) return;
  serial = command.serial;
  player.robotcommandtimer.Cancel();  // a robot still thinking about an older command forgets it
  Ruza::SetPlayerCmd(seat, matchtags::ResultTags::CommandName(command.command), CommandAttributes(command));
}

void RuzaMatch::TakeGameOver(const rules::GameOverResult& over) {
  RuzaPlayer& me = *Ruza::mydata;
  me.xppoints = over.new_xp;
  me.xplevel = over.new_level;
  // The bounds of the new level, so that the player record shows the level it names.
  me.xpactmin = over.level_start;
  me.nextlevelxp = over.next_level_xp;
  Ruza::sendmydata = true;
}

// Can be called again without a new message and then repeats the last state and results. The
// player list and the question are left out of such a repeat, since their flags are cleared once
// they have been written.
void RuzaMatch::AnswerAllPlayers() {
  if (!last_) return;
  const rules::MatchMessage& m = *last_;
  RuzaMatchState state;
  state.state = static_cast<int>(m.state);
  state.round = m.round;
  state.phase = m.phase;
  state.lpnum = m.lpnum;
  state.nextplayer = m.nextplayer;
  state.defender = m.defender;
  state.warorder = m.warorder;
  state.availableareas = m.available;
  state.freeareas_win_order = m.freeareas_win_order;
  for (const rules::Area& area : m.areas) state.areas.push_back({area.owner, area.value, area.fortress});
  const int own = Ruza::OwnSeat();
  Ruza::BeginAnswer();
  Ruza::answer += Ruza::Tag_STATE(state);
  if (send_players_) Ruza::answer += Ruza::Tag_PLAYERS(own);
  send_players_ = false;
  if (own) Ruza::answer += Ruza::players[static_cast<size_t>(own)]->tag_cmd;
  if (send_question_) Ruza::answer += tag_question_;
  send_question_ = false;
  Ruza::answer += tag_results_;
  Ruza::AddGeneralTags();
  Ruza::SendAnswerDelayed(Ruza::MATCH_DELAY_MS);
}

// Carries no state, command or question. The flags for the question and the player list are not
// touched, so what is still due goes out with the next whole answer.
void RuzaMatch::AnswerHalfResult() {
  Ruza::BeginAnswer();
  Ruza::answer += tag_results_;
  Ruza::AddGeneralTags();  // what a replaced answer carried still goes out
  Ruza::SendAnswerDelayed(Ruza::MATCH_DELAY_MS);
}

}  // namespace syscode
