/*
 * Runs a separate course of timed steps for each joined player, held in entries_. Enter takes the
 * fee and begins a step; when its timer fires, StepRanOut either seats the player in a match or
 * counts a penalty. MatchFinished, or the match's own time limit, brings the course to EndStep,
 * which begins the next step or hands over to Finish for the reward. Within one entry, a timer
 * whose serial has been overtaken does nothing. Element reads the same entry to build what the
 * player is sent on joining, between steps and at the end.
 */
#include "standin/Tournaments.h"

#include <algorithm>

#include "matchtags/Element.h"
#include "standin/PlayerTags.h"
#include "standin/ProgressNews.h"
#include "standin/RankPlayers.h"
#include "standin/WaitHall.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* HALL_BY_GAME = "GAME";
/// The tournament room of the waiting hall, as the client's start window numbers it.
constexpr int TOURNAMENT_ROOM = 12;
constexpr const char* TITLE = "Grand Tournoi";
constexpr const char* DESCRIPTION =
    "Six étapes, trois joueurs par partie : chaque belle place remplit ton coffre. Trois "
    "pénalités et l’aventure s’arrête !";
constexpr const char* CHARACTER = "GENERAL";
constexpr const char* REWARD_SPEECH = "lang:tournament_reward_speech";
/// The points of a step's placing, first to third.
constexpr int PLACE_POINTS[] = {0, 3, 2, 1};
/// How much a placing grows the chest, first to third.
constexpr int CHEST_GROWTH[] = {0, 2, 1, 0};
/// The participants' lines when somebody speaks on the channel.
constexpr const char* ANSWERS[] = {
    "Bonne chance pour la prochaine étape !",
    "Mon coffre est encore tout petit…",
    "Qui a vu passer la question sur la Loire ?",
    "Attention aux pénalités, il n’en faut pas trois !",
    "On se retrouve en finale ?",
};

std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

std::string Joined(const std::array<int, Tournaments::STEPS>& values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

}  // namespace

Tournaments::Tournaments(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, Post post, Log log)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      news_(std::move(news)),
      post_(std::move(post)),
      log_(std::move(log)),
      opened_ms_(clock.NowMs()) {}

void Tournaments::AddCommands(Commands& commands) {
  commands.Add("ENTERTOURNAMENT", [this](GameSession& s, const Attributes& a) { return Enter(s, a); });
  commands.Add("EXITTOURNAMENT", [this](GameSession& s, const Attributes& a) { return Exit(s, a); });
}

bool Tournaments::Joined(int64_t uid) const { return entries_.contains(uid); }

int64_t Tournaments::OpenSecondsLeft() const {
  // The window repeats: seven hours after the start, elapsed is one hour and 18000 seconds are
  // left. The entries are not touched when it wraps.
  const int64_t elapsed = (clock_.NowMs() - opened_ms_) % OPEN_MS;
  return (OPEN_MS - elapsed) / 1000;
}

std::vector<int64_t> Tournaments::Players() const {
  std::vector<int64_t> players;
  for (const auto& [uid, entry] : entries_) players.push_back(uid);
  return players;
}

int Tournaments::Points(const Entry& entry) const {
  int points = 0;
  // The clamp keeps the index inside the table. A step missed or not yet played holds 0 and earns
  // nothing, so placings 1, 3, 0, 2, 0, 0 give 3 + 1 + 0 + 2 = 6.
  for (int placing : entry.placings) points += PLACE_POINTS[std::clamp(placing, 0, 3)];
  return points;
}

int Tournaments::Place(int64_t uid) const {
  // at() throws for a player without an entry, so the caller must know that there is one. Below,
  // only strictly more points push the player down and equals share a place: 5 points against 7, 5
  // and 3 is place 2.
  const int own = Points(entries_.at(uid));
  int place = 1;
  for (int i = 0; i < ROSTER_PLAYERS; ++i)
    if (RosterPoints(i) > own) ++place;
  for (const auto& [other, entry] : entries_)
    if (other != uid && Points(entry) > own) ++place;
  return place;
}

int Tournaments::RosterPoints(int i) const {
  // The roster's participants gain a point or two with every step that the tournament has run.
  const int64_t steps = (clock_.NowMs() - opened_ms_) / STEP_MS;
  // Capped at 18, what six first places earn. An odd i gains 2 points a step, an even one 1: with
  // an id ending in 2 and i = 3, ten minutes are five steps and give 2 + 5 * 2 = 12.
  return static_cast<int>(
      std::min<int64_t>(STEPS * PLACE_POINTS[1], RANK_PLAYERS[size_t(i)].id % 5 + steps * (1 + i % 2)));
}

int Tournaments::RunningGames() const {
  // Between two and six games of three run at any time, changing with every minute.
  return 2 + static_cast<int>((clock_.NowMs() / 60000) % 5);
}

std::string Tournaments::Element(int64_t uid) const {
  auto it = entries_.find(uid);
  const bool joined = it != entries_.end();
  const int players = ROSTER_PLAYERS + static_cast<int>(entries_.size());
  matchtags::Element e("TOURNAMENT");
  e.Attr("ID", ID).Attr("OPEN", 1).Attr("JOINED", joined ? 1 : 0).Attr("TITLE", TITLE);
  e.Attr("DESCRIPTION", DESCRIPTION).Attr("CHARACTER", CHARACTER).Attr("GOLD", FEE);
  e.Attr("MINXPLEVEL", MIN_LEVEL).Attr("BOOSTERS", 1).Attr("MAXPLAYERS", MAX_PLAYERS);
  e.Attr("MINPLAYERS", MIN_PLAYERS).Attr("PLAYERS", players).Attr("SKIN_PATH", "").Attr("SKIN_IMAGES", "");
  e.Attr("RUNNINGGAMES", RunningGames());
  if (!joined) {
    e.Attr("REMAINING", OpenSecondsLeft()).Attr("RANKINGS", "0,0,0," + std::to_string(players));
    e.Attr("PLACINGS", "0,0,0,0,0,0").Attr("LEVEL", 0).Attr("PENALTY", 0).Attr("CLOSED", 0).Attr("STEP", 0);
    return e.Text() + CRLF;
  }
  const Entry& entry = it->second;
  // An ended tournament stays listed until it closes; a running one counts down to its next step.
  const int64_t left = entry.ended      ? OpenSecondsLeft()
                       : entry.in_match ? 0
                                        : std::max<int64_t>(0, entry.step_started_ms + STEP_MS - clock_.NowMs()) / 1000;
  const int own = Points(entry);
  int best = own;
  for (int i = 0; i < ROSTER_PLAYERS; ++i) best = std::max(best, RosterPoints(i));
  e.Attr("REMAINING", left);
  e.Attr("RANKINGS", std::to_string(Place(uid)) + "," + std::to_string(own) + "," + std::to_string(best) + "," +
                         std::to_string(players));
  // Qualified because the member Joined hides the free function of that name inside the class.
  e.Attr("PLACINGS", standin::Joined(entry.placings)).Attr("LEVEL", entry.chest).Attr("PENALTY", entry.penalty);
  e.Attr("CLOSED", 0).Attr("STEP", entry.step);
  return e.Text() + CRLF;
}

CommandAnswer Tournaments::Enter(GameSession& session, const Attributes& a) {
  Player* player = store_.Edit(session.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  if (Get(a, "ID") != std::to_string(ID)) return {RESULT_BAD_REQUEST, ""};
  const int64_t now = clock_.EpochMs();
  // Asking again costs nothing and returns the current state. This holds for a player whose
  // tournament has ended too, as the entry stays until Exit erases it.
  if (Joined(session.uid)) return {RESULT_OK, Element(session.uid) + PlayerTags::Both(*player, now)};
  PlayerRecord& r = player->record;
  r.Settle(now);
  if (r.Level() < MIN_LEVEL) return {RESULT_TOURNAMENT_LEVEL, ""};
  // The roster's 17 count towards the 40, so 23 entries fill the tournament.
  if (ROSTER_PLAYERS + static_cast<int>(entries_.size()) >= MAX_PLAYERS) return {RESULT_TOURNAMENT_FULL, ""};
  if (r.gold < FEE) return {RESULT_NOT_ENOUGH_GOLD, ""};
  r.gold -= FEE;
  store_.Save();
  Entry& entry = entries_[session.uid];
  BeginStep(session.uid, entry);
  log_("game: user " + std::to_string(session.uid) + " joined the tournament");
  return {RESULT_OK, Element(session.uid) + PlayerTags::Both(*player, now)};
}

CommandAnswer Tournaments::Exit(GameSession& session, const Attributes& a) {
  if (!Joined(session.uid)) return {RESULT_TOURNAMENT_NOT_JOINED, ""};
  entries_.erase(session.uid);
  log_("game: user " + std::to_string(session.uid) + " left the tournament");
  std::string screen = Get(a, "WH");
  if (screen.empty() || screen == HALL_BY_GAME) screen = WaitHall::WAIT;
  // Only the village is granted as asked; the lobby or any unknown name leads to the hall.
  if (screen != WaitHall::VILLAGE) screen = WaitHall::WAIT;
  session.screen = screen;
  if (const Player* player = store_.FindById(session.uid)) {
    std::string elements = WaitHall::StateElement(screen);
    // The entry is erased by now, so Element describes the tournament as not joined.
    if (screen == WaitHall::WAIT) elements += WaitHall::HallElements(session) + Element(session.uid);
    news_(session.uid, elements + PlayerTags::Both(*player, clock_.EpochMs()));
  }
  return {};
}

void Tournaments::BeginStep(int64_t uid, Entry& entry) {
  entry.step_started_ms = clock_.NowMs();
  const uint64_t serial = ++entry.serial;
  scheduler_.After(STEP_MS, [this, uid, serial] { StepRanOut(uid, serial); });
}

const GameRoom& Tournaments::Room() {
  // Built once and alive for the rest of the run, so the reference stays valid. Its energy is 0: a
  // step's match costs nothing beyond the entry fee.
  static const GameRoom room{TOURNAMENT_ROOM, SCREEN, TOURNAMENT_ROOM, 0, MatchRules::Normal};
  return room;
}

// Serves two timers of a step, told apart by in_match: first the countdown, then the limit of the
// match that it led to. Seating the player raises the serial, so each timer carries its own
// number.
void Tournaments::StepRanOut(int64_t uid, uint64_t serial) {
  auto it = entries_.find(uid);
  if (it == entries_.end() || it->second.ended || it->second.serial != serial) return;
  Entry& entry = it->second;
  if (entry.in_match) {
    ++entry.penalty;  // the step's match never ended
    return EndStep(uid, entry);
  }
  GameSession* session = find_ ? find_(uid) : nullptr;
  // A player already waiting in a room of the hall has a room other than 0 and is not seated; the
  // step then counts as a penalty.
  const bool waiting =
      session && session->room == 0 && (session->screen == WaitHall::WAIT || session->screen == SCREEN);
  if (waiting && start_) {
    // The step's match: its end gives the placing; one that never ends counts as missed.
    const uint64_t playing = ++entry.serial;
    log_("game: user " + std::to_string(uid) + " plays step " + std::to_string(entry.step + 1) + " of the tournament");
    scheduler_.After(MATCH_LIMIT_MS, [this, uid, playing] { StepRanOut(uid, playing); });
    // Set before start_ is called, since MatchFinished drops a result while it is false, even one
    // reported from inside that call.
    entry.in_match = true;
    start_(*session, Room());
    return;
  }
  ++entry.penalty;  // a step passed without a match
  EndStep(uid, entry);
}

void Tournaments::MatchFinished(int64_t uid, int place) {
  auto it = entries_.find(uid);
  if (it == entries_.end() || it->second.ended || !it->second.in_match || place < 1 || place > 3) return;
  Entry& entry = it->second;
  entry.placings[size_t(entry.step)] = place;
  // The chest starts at 1, so a first, a second and a third place make it 3, 4 and 4. Another two
  // first places make 6 and then 7, where the cap cuts the 8.
  entry.chest = std::min(MAX_CHEST, entry.chest + CHEST_GROWTH[place]);
  EndStep(uid, entry);
}

void Tournaments::EndStep(int64_t uid, Entry& entry) {
  entry.in_match = false;
  // Missed steps advance the count as well and keep placing 0. After the last one step equals
  // STEPS and is no longer an index into placings; MatchFinished relies on ended to stay in range.
  ++entry.step;
  if (entry.step >= STEPS || entry.penalty >= MAX_PENALTIES) return Finish(uid, entry);
  BeginStep(uid, entry);
  news_(uid, Element(uid));
}

// Ends the course whether the steps or the penalties ran out, and the chest is paid either way:
// three misses in a row still leave level 1, worth 1500 gold and one booster. If the store has no
// such player, the entry is ended all the same, without a reward or news.
void Tournaments::Finish(int64_t uid, Entry& entry) {
  entry.ended = true;
  ++entry.serial;
  Player* player = store_.Edit(uid);
  if (!player) return;
  Progress& progress = player->record.progress;
  PendingReward reward;
  reward.id = progress.next_reward_id++;
  reward.type = "TOURNAMENT";
  reward.message = REWARD_SPEECH;
  reward.chest = entry.chest;
  reward.gold = entry.chest * GOLD_PER_CHEST;
  reward.boosters[0] = entry.chest;  // as many fifty-fifty boosters as the chest's level
  reward.announced = true;
  progress.rewards.push_back(reward);
  store_.Save();
  log_("game: the tournament of user " + std::to_string(uid) + " has ended, chest " + std::to_string(entry.chest));
  news_(uid, Element(uid) + RewardTag(reward));
}

CommandAnswer Tournaments::Say(GameSession& session, const std::string& text) {
  if (!Joined(session.uid)) return {RESULT_NOT_NOW, ""};
  post_(session.uid, session.name, text, Players());
  const int64_t uid = session.uid;
  // Carries the uid and not the session, which may be gone when the timer fires; Answer then
  // checks that the player is still in.
  scheduler_.After(ANSWER_MS, [this, uid] { Answer(uid); });
  return {RESULT_OK, ""};
}

void Tournaments::Answer(int64_t uid) {
  if (!Joined(uid)) return;
  // Speaker and line advance together but wrap apart, at 17 and 5: answer 17 is the first speaker
  // again, now with the third line. A pairing comes back after 85 answers.
  const RankPlayer& speaker = RANK_PLAYERS[next_answer_ % ROSTER_PLAYERS];
  post_(speaker.id, speaker.name, ANSWERS[next_answer_ % std::size(ANSWERS)], Players());
  ++next_answer_;
}

}  // namespace standin
