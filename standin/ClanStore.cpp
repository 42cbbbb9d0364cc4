/*
 * Keeps the clans in memory, answers the web commands about them and carries the clan chat, all
 * over one State that is saved as a JSON file. A web request passes from Query to Respond, which
 * first closes a finished week and settles the player's clan, then branches on the command;
 * changes mark the State dirty and Query saves once at the end. Clans and members sit by value in
 * vectors, so a pointer from ById, ClanOf or Find is good only until a clan or member is added or
 * removed. Scripted players accept applications and answer chat lines in delayed tasks, which
 * carry ids instead of pointers, check the clan again and save for themselves.
 */
#include "standin/ClanStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "collation/FrenchCollation.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/device/AtomicFile.h"
#include "runtime/loop/Calendar.h"
#include "standin/ClanSeeds.h"
#include "standin/DamagedFile.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

using collation::CharacterCount;
using nlohmann::json;

constexpr int64_t MS = 1000;
constexpr int64_t DAY = 24 * 3600;
constexpr int64_t WEEK = 7 * DAY;
// Added to a Unix time before dividing by WEEK, so that the week number changes on Monday at 00:00
// UTC: the first Monday is day 4, and 4 + 3 = 7 gives week 1, while the Sunday before it gives 6 /
// 7 = 0.
constexpr int64_t MONDAY_OFFSET = 3 * DAY;  ///< day 0 of the calendar was a Thursday
constexpr size_t CHAT_KEPT = 60;
constexpr size_t HISTORY_KEPT = 80;
constexpr int64_t SCRIPTED_ACCEPT_MS = 20 * MS;
constexpr int64_t SCRIPTED_ANSWER_MS = 6 * MS;
constexpr int MAX_SEARCH_ROWS = 50;
constexpr int ADMIN = 1, FOUNDER = 2;
constexpr int INVITE_ONLY = 0, PRIVATE = 1, PUBLIC = 2;
constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;

// The field order is a contract: Join, Seed, Place and ClanFromJson fill a member by position, and
// ClanToJson saves it as an array in this same order.
struct Member {
  int64_t uid = 0;
  int rank = 0;
  int64_t joined = 0;  ///< Unix seconds
  int64_t xp = 0, week = 0, prev = 0;
  int prev_pos = 0;
};

struct Applicant {
  int64_t uts = 0, uid = 0;
};

// The target is kept as the name it had when the event was written, while the acting player is
// kept as an id whose name is looked up when the history is read.
struct Event {
  int64_t uts = 0, uid = 0;
  std::string word, target;
};

struct Line {
  int64_t ts = 0, uid = 0;
  std::string msg, uuid;
};

// The set `invited` may hold the id 0, which stands for an invitation to everyone; State::Invited
// gives it that meaning.
struct Clan {
  int64_t id = 0;
  std::string name, intro, founded;
  int admission = PUBLIC, cond = 0, minlevel = 0, minleague = 0, shield = 0;
  int64_t xp = 0, week = 0, prev = 0;
  int prev_pos = 0;
  bool blocked = false, namechange = false;
  std::vector<Member> members;
  std::vector<Applicant> applicants;
  std::set<int64_t> invited, reported;
  std::vector<Event> history;
  std::vector<Line> chat;

  // Returns a pointer into the members vector, which adding or removing a member makes invalid;
  // null when the player is not in this clan.
  Member* Find(int64_t uid) {
    for (Member& m : members)
      if (m.uid == uid) return &m;
    return nullptr;
  }
  int Level() const { return ClanStore::LevelOf(xp); }
  // A clan holds as many members as its level, but at least four: levels 1 to 4 give 4 places,
  // level 12 gives 12. The level itself is never stored, it follows from the points.
  int Capacity() const { return std::max(4, Level()); }
};

// Reads a whole number that may come as a JSON number or as a string. A missing key, another type
// or a number too large for the string parse gives the fallback instead of an error.
int64_t Int(const json& j, const char* key, int64_t fallback = 0) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number()) return it->get<int64_t>();
  if (it->is_string()) {
    try {
      size_t used = 0;
      const std::string& text = it->get_ref<const std::string&>();
      const int64_t value = std::stoll(text, &used);
      // The string must be used up to its end: "12" gives 12, while "12x" stops after two of three
      // characters and gives the fallback.
      return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
      return fallback;
    }
  }
  return fallback;
}

// A value that is not a string counts as missing and gives "", so callers need no type check of
// their own.
std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

/// A clan name may hold letters (French accents included), digits, blanks, hyphens and apostrophes.
bool NameAllowed(const std::string& name) {
  // The test runs on the folded name and knows only lower-case a to z, so an accented or capital
  // letter passes only if the folding turns it into one of these. An empty name passes too; the
  // callers check the length.
  const std::string folded = collation::FoldFrench(name);
  return std::all_of(folded.begin(), folded.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '\'';
  });
}

}  // namespace

// Everything the store knows, with the methods that change it. Those that change saved data set
// `dirty`, and the outer methods or the delayed tasks then call Save.
struct ClanStore::State {
  const Store& store;
  const rt::Clock& clock;
  Scheduler& scheduler;
  News news;
  std::vector<Clan> clans;
  // Ids are handed out upwards and not reused, so an id held by a delayed task or by `declined`
  // cannot come to mean another clan.
  int64_t next_id = 1;
  int64_t week_index = 0;
  int64_t next_uuid = 1;
  /// The players who have refused the invitation of a clan that invites everyone.
  std::map<int64_t, std::set<int64_t>> declined;
  // Keeps Place from acting twice on an account: a player who has left the starting clan is not
  // put back into it at the next request.
  std::set<int64_t> placed;    ///< accounts whose clan has been settled
  std::filesystem::path file;  ///< empty: the clans are not kept
  bool dirty = false;
  uint64_t failed_writes = 0;
  std::string notice;  ///< the log's line on a damaged file that was set aside

  State(const Store& s, const rt::Clock& c, Scheduler& sc) : store(s), clock(c), scheduler(sc) {}

  bool Load();
  /// Writes the clans when something changed since the last write.
  void Save();

  int64_t Now() const { return clock.EpochMs() / MS; }

  // Real accounts come first, then the scripted players, and "-" stands for an id that is neither.
  std::string NameOf(int64_t uid) const {
    if (const Player* p = store.FindById(uid)) return p->name;
    if (const char* folk = FolkName(uid)) return folk;
    return "-";
  }
  // An id without an account, such as a scripted player's, counts as level 1.
  int LevelOfPlayer(int64_t uid) const {
    const Player* p = store.FindById(uid);
    return p ? p->record.Level() : 1;
  }
  int LeagueOfPlayer(int64_t uid) const {
    const Player* p = store.FindById(uid);
    return p ? p->record.league : 0;
  }

  // The pointer aims into the clans vector: founding a clan may move them all and Leave may remove
  // one, so take it anew after either.
  Clan* ById(int64_t id) {
    for (Clan& c : clans)
      if (c.id == id) return &c;
    return nullptr;
  }
  Clan* ClanOf(int64_t uid) {
    for (Clan& c : clans)
      if (c.Find(uid)) return &c;
    return nullptr;
  }
  // A personal invitation counts even for a player listed in `declined`; that list only cancels
  // the invitation to everyone, the id 0.
  bool Invited(const Clan& c, int64_t uid) const {
    if (c.invited.count(uid)) return true;
    auto d = declined.find(c.id);
    return c.invited.count(0) && !(d != declined.end() && d->second.count(uid));
  }

  void Seed();
  void Place(int64_t uid);
  void Roll();
  // Appends an event dated now and drops the oldest beyond HISTORY_KEPT. A target of 0 means that
  // the event concerns no second player and leaves the name empty.
  void Record(Clan& c, int64_t uid, std::string word, int64_t target = 0) {
    dirty = true;
    c.history.push_back({Now(), uid, std::move(word), target ? NameOf(target) : ""});
    if (c.history.size() > HISTORY_KEPT) c.history.erase(c.history.begin());
  }
  // Adds the player with zero points and withdraws their applications to all clans, which makes
  // iterators into any applicants list invalid. Neither membership elsewhere nor the number of
  // places is checked here; the callers do that first.
  void Join(Clan& c, int64_t uid, int rank = 0) {
    dirty = true;
    for (Clan& other : clans) std::erase_if(other.applicants, [uid](const Applicant& a) { return a.uid == uid; });
    c.invited.erase(uid);
    c.members.push_back({uid, rank, Now(), 0, 0, 0, 0});
  }
  void Leave(Clan& c, int64_t uid);
  void Push(const Clan& c, const Line& line);
  std::string LineElement(const Line& line) const;
  void ScriptedAnswer(int64_t clan_id);
  void ScriptedAccept(int64_t clan_id, int64_t uid);

  json Summary(int64_t uid);
  json ClanRecord(Clan& c, int64_t uid);
  json Members(Clan& c);
  json Roster(int64_t uid, int admission, const std::string& search);
  json Ranking(const std::string& kind, const std::string& search);
  Answer Found(int64_t uid, const json& q);
  Answer Update(int64_t uid, const json& q);
  Answer Signup(int64_t uid, const std::string& cmd, const json& q);
  Answer MemberCommand(int64_t uid, const std::string& cmd, const json& q);
};

// Loads the kept clans, or seeds new ones when there is no usable file. Load may have emptied the
// path, in which case the Save at the end writes nothing and the clans live in memory.
ClanStore::ClanStore(const Store& store, const rt::Clock& clock, Scheduler& scheduler, std::filesystem::path file,
                     const std::function<void(const std::string&)>& log)
    : s_(std::make_unique<State>(store, clock, scheduler)) {
  s_->file = std::move(file);
  if (s_->Load()) return;
  if (!s_->notice.empty() && log) log(s_->notice);
  s_->Seed();
  // The seeds already carry points for the running week, so the week number starts at the present
  // one; left at 0, the first Roll would close the week at once and clear them.
  s_->week_index = (s_->Now() + MONDAY_OFFSET) / WEEK;
  s_->dirty = true;
  s_->Save();
}

// Defined here because State is complete only in this file, and destroying the owned State needs
// the full type.
ClanStore::~ClanStore() = default;

// Until this is called chat lines are kept but not sent, since Push and SendChatLines do nothing
// without a receiver.
void ClanStore::SetNews(News news) { s_->news = std::move(news); }

// Tells about `uid` as seen by `asker`. Both are placed first, since the answer depends on the
// clans of both: the one's for the facts, the other's for a pending application.
ClanFacts ClanStore::Facts(int64_t asker, int64_t uid) {
  State& s = *s_;
  s.Roll();
  s.Place(asker);
  s.Place(uid);
  s.Save();
  ClanFacts facts;
  if (Clan* c = s.ClanOf(uid)) {
    const Member& m = *c->Find(uid);
    facts.clan_id = c->id;
    facts.name = c->name;
    facts.level = c->Level();
    facts.xp = c->xp;
    // Whole days, rounded down: 47 hours give 1. The lower bound of 0 covers a joining time that
    // lies after the present clock.
    facts.days = std::max<int64_t>(0, (s.Now() - m.joined) / DAY);
    facts.rank = m.rank;
    facts.shield = c->shield;
    return facts;
  }
  // Reached only without a clan, so a member is never shown as invited or as an applicant.
  for (const Clan& c : s.clans) facts.invited = facts.invited || s.Invited(c, uid);
  if (Clan* mine = s.ClanOf(asker))
    for (const Applicant& a : mine->applicants)
      if (a.uid == uid) facts.signup_uts = a.uts;
  return facts;
}

// Scripted ids run without gaps from FOLK_FIRST_ID, so the id gives the index directly. The null
// for other ids also serves throughout as the test of whether a player is scripted.
const char* ClanStore::FolkName(int64_t id) {
  const auto& folk = ClanSeeds::Folk();
  if (id < FOLK_FIRST_ID || id >= FOLK_FIRST_ID + static_cast<int64_t>(folk.size())) return nullptr;
  return folk[size_t(id - FOLK_FIRST_ID)];
}

// The points at which a level begins: 0 for level 1, then 1000, 3000 and 6000 for levels 2, 3 and
// 4. Going from level n to the next takes 1000 times n points.
int64_t ClanStore::LevelStart(int level) { return level <= 1 ? 0 : int64_t(500) * level * (level - 1); }

// Climbs while the next level's start is reached: 2999 points give level 2 and 3000 give level 3.
// It stops at TOP_LEVEL however many points there are.
int ClanStore::LevelOf(int64_t xp) {
  int level = 1;
  while (level < TOP_LEVEL && xp >= LevelStart(level + 1)) ++level;
  return level;
}

// Builds the starting clans from the seed table, in its order. That order matters later, because
// Place takes the first clan as the home of the accounts named for a rank.
void ClanStore::State::Seed() {
  const int64_t now = Now();
  for (const ClanSeeds::Seed& seed : ClanSeeds::Clans()) {
    Clan c;
    c.id = next_id++;
    c.name = seed.name;
    c.intro = seed.intro;
    c.admission = seed.admission;
    c.cond = seed.minlevel > 0 || seed.minleague > 0 ? 1 : 0;
    c.minlevel = seed.minlevel;
    c.minleague = seed.minleague;
    c.shield = seed.shield;
    c.xp = seed.xp;
    c.week = seed.week;
    c.prev = seed.prev;
    c.prev_pos = seed.prev_pos;
    c.blocked = seed.blocked;
    c.founded = "2026-3-14";
    // The id 0 in the set invites everyone.
    if (seed.invites_everyone) c.invited.insert(0);
    int64_t folk = seed.first_folk;
    for (int n = 0; n < seed.folk; ++n, ++folk) {
      // The first scripted player founds the clan, the second is its admin and the rest are plain
      // members.
      const int rank = n == 0 ? FOUNDER : n == 1 ? ADMIN : 0;
      // The shares shrink down the list: with 12000 points the founder gets 6000, the admin 4000
      // and the third 3000. They need not add up to the clan's own total, which is kept
      // separately.
      const int64_t share = seed.xp / (n + 2);
      c.members.push_back(
          {folk, rank, now - (40 - n) * DAY, share, seed.week / (n + 2), seed.prev / (n + 2), n == 2 ? 0 : n + 1});
      // The joining times move forward by a day with each player, 40 days ago, then 39, so the
      // history is written oldest first, as Record continues it.
      c.history.push_back({now - (40 - n) * DAY, folk, n == 0 ? "found" : "join", ""});
    }
    if (seed.applicant) c.applicants.push_back({now - 2 * 3600, seed.applicant});
    for (size_t i = 0; i < seed.chat.size(); ++i) {
      // The players speak in turn, and the lower bound of 1 keeps the remainder from dividing by
      // zero for a clan without scripted players.
      const int64_t speaker = seed.first_folk + int64_t(i % size_t(std::max(1, seed.folk)));
      // The lines lie 1500 seconds apart and end before now: three of them are dated 75, 50 and 25
      // minutes ago.
      c.chat.push_back(
          {now - int64_t(seed.chat.size() - i) * 1500, speaker, seed.chat[i], std::to_string(next_uuid++)});
    }
    clans.push_back(std::move(c));
  }
}

namespace {

// Members, applicants, events and lines become plain arrays without keys, to be read back by
// position in ClanFromJson. A new field must go at the end of its array, and the reader must
// accept arrays without it if existing files are to load.
json ClanToJson(const Clan& c) {
  json members = json::array(), applicants = json::array(), history = json::array(), chat = json::array();
  for (const Member& m : c.members) members.push_back({m.uid, m.rank, m.joined, m.xp, m.week, m.prev, m.prev_pos});
  for (const Applicant& a : c.applicants) applicants.push_back({a.uts, a.uid});
  for (const Event& e : c.history) history.push_back({e.uts, e.uid, e.word, e.target});
  for (const Line& l : c.chat) chat.push_back({l.ts, l.uid, l.msg, l.uuid});
  return {{"id", c.id},
          {"name", c.name},
          {"intro", c.intro},
          {"founded", c.founded},
          {"admission", c.admission},
          {"cond", c.cond},
          {"minlevel", c.minlevel},
          {"minleague", c.minleague},
          {"shield", c.shield},
          {"xp", c.xp},
          {"week", c.week},
          {"prev", c.prev},
          {"prev_pos", c.prev_pos},
          {"blocked", c.blocked},
          {"namechange", c.namechange},
          {"members", members},
          {"applicants", applicants},
          {"invited", c.invited},
          {"reported", c.reported},
          {"history", history},
          {"chat", chat}};
}

// The id, the name and the lists are required, and one that is missing throws, which makes Load
// treat the whole file as damaged. The other fields fall back to a default when absent, so a field
// added later should be read with `value` too.
Clan ClanFromJson(const json& j) {
  Clan c;
  c.id = j.at("id").get<int64_t>();
  c.name = j.at("name").get<std::string>();
  c.intro = j.value("intro", "");
  c.founded = j.value("founded", "");
  c.admission = j.value("admission", PUBLIC);
  c.cond = j.value("cond", 0);
  c.minlevel = j.value("minlevel", 0);
  c.minleague = j.value("minleague", 0);
  c.shield = j.value("shield", 0);
  c.xp = j.value("xp", int64_t(0));
  c.week = j.value("week", int64_t(0));
  c.prev = j.value("prev", int64_t(0));
  c.prev_pos = j.value("prev_pos", 0);
  c.blocked = j.value("blocked", false);
  c.namechange = j.value("namechange", false);
  for (const json& m : j.at("members"))
    c.members.push_back({m.at(0).get<int64_t>(), m.at(1).get<int>(), m.at(2).get<int64_t>(), m.at(3).get<int64_t>(),
                         m.at(4).get<int64_t>(), m.at(5).get<int64_t>(), m.at(6).get<int>()});
  for (const json& a : j.at("applicants")) c.applicants.push_back({a.at(0).get<int64_t>(), a.at(1).get<int64_t>()});
  c.invited = j.at("invited").get<std::set<int64_t>>();
  c.reported = j.at("reported").get<std::set<int64_t>>();
  for (const json& e : j.at("history"))
    c.history.push_back(
        {e.at(0).get<int64_t>(), e.at(1).get<int64_t>(), e.at(2).get<std::string>(), e.at(3).get<std::string>()});
  for (const json& l : j.at("chat"))
    c.chat.push_back(
        {l.at(0).get<int64_t>(), l.at(1).get<int64_t>(), l.at(2).get<std::string>(), l.at(3).get<std::string>()});
  return c;
}

}  // namespace

// Returns true only when the whole file was read. A false means that the caller must seed, either
// because there is no file or because a damaged one was dealt with, and then `notice` says how.
bool ClanStore::State::Load() {
  if (file.empty()) return false;
  rt::AtomicFile::ClearStaleTemporaries(file);
  std::string damage;
  if (const auto bytes = rt::AtomicFile::Read(file, MAX_FILE_BYTES)) {
    try {
      const json j = json::parse(bytes->begin(), bytes->end());
      // The clans are gathered aside and moved into place after all the rest has been read, so an
      // error halfway leaves no partial list.
      std::vector<Clan> read;
      for (const json& c : j.at("clans")) read.push_back(ClanFromJson(c));
      next_id = j.at("next_id").get<int64_t>();
      week_index = j.at("week_index").get<int64_t>();
      next_uuid = j.at("next_uuid").get<int64_t>();
      placed = j.at("placed").get<std::set<int64_t>>();
      declined.clear();
      // JSON keys are strings, so the clan ids are turned back into numbers here; a key that is no
      // number throws and counts as damage.
      for (const auto& [clan, players] : j.at("declined").items())
        declined[std::stoll(clan)] = players.get<std::set<int64_t>>();
      clans = std::move(read);
      // Raises the counter above the ids in use: with a stored 3 and a clan of id 7, the next clan
      // gets 8 and no id appears twice.
      for (const Clan& c : clans) next_id = std::max(next_id, c.id + 1);
      return true;
    } catch (const std::exception& e) {
      damage = e.what();
    }
  } else if (std::error_code missing; std::filesystem::exists(std::filesystem::symlink_status(file, missing))) {
    // Seeding anew writes the file: one that cannot be read goes aside first, never lost.
    damage = DamagedFile::TooLarge(file, MAX_FILE_BYTES) ? "larger than 16 MiB" : "cannot be read";
  } else {
    return false;
  }
  const std::optional<std::string> line = DamagedFile::SetAside(file, "clans", damage);
  notice = line.value_or(file.string() + ": damaged clans (" + damage + ") that cannot be set aside; not kept");
  if (!line) file.clear();  // the clans run in memory rather than overwrite what could not be moved
  // An error may come after `placed` or part of `declined` was filled. Leftovers would make Place
  // pass over accounts that have no clan in the new seeds.
  clans.clear();
  placed.clear();
  declined.clear();
  return false;
}

uint64_t ClanStore::FailedWrites() const { return s_->failed_writes; }

// Does nothing without a change or without a file, so callers may call it freely. A failed write
// leaves `dirty` set, so the next Save tries again, and is counted for FailedWrites.
void ClanStore::State::Save() {
  if (!dirty || file.empty()) return;
  json list = json::array();
  for (const Clan& c : clans) list.push_back(ClanToJson(c));
  json refused = json::object();
  for (const auto& [clan, players] : declined) refused[std::to_string(clan)] = players;
  const json j = {{"next_id", next_id}, {"week_index", week_index}, {"next_uuid", next_uuid},
                  {"placed", placed},   {"declined", refused},      {"clans", list}};
  if (rt::AtomicFile::Write(file, rt::AsBytes(j.dump(1))))
    dirty = false;
  else
    ++failed_writes;
}

// Settles an account's starting clan the first time its id is seen. The id is noted before
// anything else is checked, so the work is done once, whether or not it ends in a clan.
void ClanStore::State::Place(int64_t uid) {
  if (!placed.insert(uid).second) return;
  dirty = true;
  const Player* p = store.FindById(uid);
  if (!p || ClanOf(uid)) return;
  // Accounts named for a rank start in a clan: the founder, an admin or a member of the first
  // seeded clan, or the founder of the clan whose name is blocked.
  const std::string local = p->email.substr(0, p->email.find('@'));
  // Compares the start of the part before the "@", so "admin2" counts as "admin".
  auto starts = [&local](std::string_view word) { return local.rfind(word, 0) == 0; };
  Clan* home = clans.empty() ? nullptr : &clans.front();
  if (starts("bloque")) {
    for (Clan& c : clans)
      if (c.blocked) home = &c;
    // With no blocked clan `home` is still the first clan or null, and the account then stays
    // without a clan.
    if (!home || !home->blocked) return;
    // A clan has one founder, so the present one steps down to admin before the account takes the
    // rank; admins and plain members keep theirs, since the smaller of the two values is taken.
    for (Member& m : home->members) m.rank = std::min(m.rank, ADMIN);
    home->members.push_back({uid, FOUNDER, Now() - 20 * DAY, 4200, 300, 250, 1});
    return;
  }
  int rank = -1;
  if (starts("fondateur")) rank = FOUNDER;
  if (starts("admin")) rank = ADMIN;
  if (starts("membre")) rank = 0;
  if (rank < 0 || !home) return;
  if (rank == FOUNDER)
    for (Member& m : home->members) m.rank = std::min(m.rank, ADMIN);
  home->members.push_back({uid, rank, Now() - 12 * DAY, 2600, 420, 380, 2});
  Record(*home, home->members.front().uid, "join", 0);
  // Record has just appended the event at the back, and this makes it name the new member as the
  // one who joined.
  home->history.back().uid = uid;
}

// No timer closes the week: Facts and Respond call this before they read points. However many
// weeks went by since the last call, one close runs; a clock set back changes nothing.
void ClanStore::State::Roll() {
  const int64_t index = (Now() + MONDAY_OFFSET) / WEEK;
  if (index <= week_index) return;
  week_index = index;
  dirty = true;
  // The week closes: this week's points become last week's and the places are taken.
  std::vector<Clan*> order;
  // Pointers are sorted instead of the clans themselves, because the order of the clans has a
  // meaning: the first one is the home that Place gives.
  for (Clan& c : clans) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const Clan* a, const Clan* b) { return a->week > b->week; });
  for (size_t i = 0; i < order.size(); ++i) {
    Clan& c = *order[i];
    // Places count from 1, and clans with equal points keep their order in the list. The sorting
    // is finished by now, so clearing the week's points below cannot disturb it.
    c.prev_pos = int(i + 1);
    c.prev = c.week;
    c.week = 0;
    std::vector<Member*> members;
    for (Member& m : c.members) members.push_back(&m);
    // The same close inside the clan, ranking the members by their own points for the week.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member* a, const Member* b) { return a->week > b->week; });
    for (size_t k = 0; k < members.size(); ++k) {
      members[k]->prev_pos = int(k + 1);
      members[k]->prev = members[k]->week;
      members[k]->week = 0;
    }
  }
}

// Removes a member and keeps two rules: a clan without members disappears, and a clan with members
// keeps a founder. The clan reference may be dead on return, so callers must not use it
// afterwards.
void ClanStore::State::Leave(Clan& c, int64_t uid) {
  const Member* m = c.Find(uid);
  if (!m) return;
  dirty = true;
  // Noted before the removal, after which `m` no longer points at this member.
  const bool founder = m->rank == FOUNDER;
  std::erase_if(c.members, [uid](const Member& x) { return x.uid == uid; });
  if (c.members.empty()) {
    std::erase_if(clans, [&c](const Clan& x) { return x.id == c.id; });
    return;
  }
  if (founder) {
    // The founder's right passes to an admin, else to the member who came first.
    auto heir = std::find_if(c.members.begin(), c.members.end(), [](const Member& x) { return x.rank == ADMIN; });
    if (heir == c.members.end()) heir = c.members.begin();
    heir->rank = FOUNDER;
  }
}

// The name is looked up at each sending, so old lines carry the speaker's present name.
std::string ClanStore::State::LineElement(const Line& line) const {
  const rt::XmlAttributes a{{"PCH", "-3"},     {"TS", line.ts},    {"UID", line.uid}, {"NAME", NameOf(line.uid)},
                            {"MSG", line.msg}, {"UUID", line.uuid}};
  return "<CHATMSG " + a.Text() + " />\r\n";
}

// Sends to members with an account, the speaker included; scripted players have none and are
// skipped.
void ClanStore::State::Push(const Clan& c, const Line& line) {
  if (!news) return;
  const std::string element = LineElement(line);
  for (const Member& m : c.members)
    if (store.FindById(m.uid)) news(m.uid, element);
}

// Runs some seconds after a player's line, so the clan is looked up by id again and may be gone. A
// clan without scripted members stays silent.
void ClanStore::State::ScriptedAnswer(int64_t clan_id) {
  Clan* c = ById(clan_id);
  if (!c) return;
  std::vector<int64_t> folk;
  for (const Member& m : c->members)
    if (FolkName(m.uid)) folk.push_back(m.uid);
  if (folk.empty()) return;
  const auto& answers = ClanSeeds::Answers();
  // The length of the chat picks both the answer and the speaker, without chance: with 7 lines and
  // 3 scripted members, 7 % 3 = 1 lets the second one speak.
  const size_t n = size_t(c->chat.size()) % answers.size();
  Line line{Now(), folk[size_t(c->chat.size()) % folk.size()], answers[n], std::to_string(next_uuid++)};
  c->chat.push_back(line);
  if (c->chat.size() > CHAT_KEPT) c->chat.erase(c->chat.begin());
  dirty = true;
  Save();
  Push(*c, line);
}

// Everything is checked anew, because in the meantime the clan may have gone or filled up, the
// player may have joined a clan, or the application may have been withdrawn or refused.
void ClanStore::State::ScriptedAccept(int64_t clan_id, int64_t uid) {
  Clan* c = ById(clan_id);
  if (!c || ClanOf(uid) || c->members.size() >= size_t(c->Capacity())) return;
  auto pending =
      std::find_if(c->applicants.begin(), c->applicants.end(), [uid](const Applicant& a) { return a.uid == uid; });
  if (pending == c->applicants.end()) return;
  // The admin must be a scripted player; where real players alone lead the clan, the application
  // waits for one of them.
  const auto admin = std::find_if(c->members.begin(), c->members.end(),
                                  [this](const Member& m) { return m.rank >= ADMIN && FolkName(m.uid); });
  if (admin == c->members.end()) return;
  // Copied before Join, whose push_back may move the members and leave `admin` pointing at
  // nothing.
  const int64_t by = admin->uid;
  Join(*c, uid);
  Record(*c, by, "accept", uid);
  Save();
}

// Invitations are counted only for a player without a clan; a member is told 0, whatever
// invitations are still open.
json ClanStore::State::Summary(int64_t uid) {
  const int64_t close = SecondsToWeeklyClose(clock.EpochMs());
  int invites = 0;
  for (const Clan& c : clans) invites += Invited(c, uid) ? 1 : 0;
  Clan* c = ClanOf(uid);
  if (!c) return {{"id", 0}, {"invites", invites}, {"adminright", 0}, {"week_close", close}};
  return {{"id", c->id},
          {"name", c->name},
          {"xplevel", c->Level()},
          {"members", c->members.size()},
          {"invites", 0},
          {"blocked", c->blocked ? 1 : 0},
          {"namechange", c->namechange ? 1 : 0},
          {"adminright", c->Find(uid)->rank},
          {"week_close", close}};
}

json ClanStore::State::Members(Clan& c) {
  json list = json::array();
  for (const Member& m : c.members) {
    const int64_t days = std::max<int64_t>(0, (Now() - m.joined) / DAY);
    list.push_back({{"userid", std::to_string(m.uid)},
                    {"name", NameOf(m.uid)},
                    {"days", days},
                    {"inactive", days > 30 && FolkName(m.uid) && m.week == 0 ? 1 : 0},
                    {"xppoints", m.xp},
                    {"xppoints_weekly", m.week},
                    {"xppoints_weekly_prev", m.prev},
                    {"prev_week_pos", m.prev_pos},
                    {"adminright", m.rank}});
  }
  return list;
}

// Describes the clan as `uid` sees it. The clan must be the element in `clans` and not a copy,
// since its weekly place is found by its address.
json ClanStore::State::ClanRecord(Clan& c, int64_t uid) {
  const int level = c.Level();
  std::vector<Clan*> week;
  for (Clan& x : clans) week.push_back(&x);
  std::stable_sort(week.begin(), week.end(), [](const Clan* a, const Clan* b) { return a->week > b->week; });
  const auto place = std::find(week.begin(), week.end(), &c) - week.begin() + 1;
  const Member* me = c.Find(uid);
  return {{"id", c.id},
          {"name", c.name},
          {"intro", c.intro},
          {"xplevel", level},
          {"xppoints", c.xp},
          {"xppoints_weekly", c.week},
          {"xppoints_weekly_prev", c.prev},
          {"lastlevelxp", ClanStore::LevelStart(level)},
          {"nextlevelxp", level >= TOP_LEVEL ? -1 : ClanStore::LevelStart(level + 1)},
          {"weekly_position", place},
          {"admission", c.admission},
          {"cond", c.cond},
          {"cond_minxplevel", c.minlevel},
          {"cond_minleague", c.minleague},
          {"adminright", me ? me->rank : 0},
          {"blocked", c.blocked ? 1 : 0},
          {"namechange", c.namechange ? 1 : 0},
          {"shield", c.shield},
          {"reported", c.reported.count(uid) ? 1 : 0},
          {"actives", c.members.size()},
          {"founded", c.founded}};
}

// Lists the clans for one player by kind of admission, narrowed by a search text that ignores
// whatever the folding removes. A blank search narrows nothing.
json ClanStore::State::Roster(int64_t uid, int admission, const std::string& search) {
  const std::string needle = collation::FoldFrench(Trimmed(search));
  std::vector<Clan*> shown;
  for (Clan& c : clans) {
    const bool invited = Invited(c, uid);
    bool take = false;
    switch (admission) {
      case -1: take = true; break;
      // The clans a player could approach: the open ones, those that take applications, and the
      // closed ones that have invited this player.
      case 3: take = c.admission != INVITE_ONLY || invited; break;
      case 0: take = c.admission == INVITE_ONLY; break;
      // For 1 or 2 the clans with just that admission, plus any that invited the player; another
      // number leaves the invitations alone.
      default: take = c.admission == admission || invited; break;
    }
    if (take && !needle.empty()) take = collation::FoldFrench(c.name).find(needle) != std::string::npos;
    if (take) shown.push_back(&c);
  }
  // The invitations first, then by this week's points, names in French order between equals.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Clan* a, const Clan* b) { return collation::FrenchLess(a->name, b->name); });
  // Being stable, this second sort keeps the order by name from the first where neither the
  // invitation nor the points decide.
  std::stable_sort(shown.begin(), shown.end(), [this, uid](const Clan* a, const Clan* b) {
    const bool ia = Invited(*a, uid), ib = Invited(*b, uid);
    return ia != ib ? ia : a->week > b->week;
  });
  json rows = json::array();
  for (Clan* c : shown) {
    const bool applied =
        std::any_of(c->applicants.begin(), c->applicants.end(), [uid](const Applicant& a) { return a.uid == uid; });
    json row = {{"id", c->id},
                {"name", c->name},
                {"admission", c->admission},
                {"signup", applied ? 1 : 0},
                {"cond_minxplevel", c->cond ? c->minlevel : 0},
                {"cond_minleague", c->cond ? c->minleague : 0},
                {"shield", c->shield},
                {"members", c->members.size()},
                {"xplevel", c->Level()}};
    // The key is left out altogether for clans that have not invited the player.
    if (Invited(*c, uid)) row["invite"] = true;
    rows.push_back(row);
  }
  return rows;
}

// One list for three rankings: "weekly" and "prev" take the points of this and the last week, any
// other kind the total. The same points both order the rows and fill their "xp".
json ClanStore::State::Ranking(const std::string& kind, const std::string& search) {
  auto points = [&kind](const Clan& c) { return kind == "weekly" ? c.week : kind == "prev" ? c.prev : c.xp; };
  const std::string needle = collation::FoldFrench(Trimmed(search));
  std::vector<Clan*> order;
  for (Clan& c : clans)
    if (needle.empty() || collation::FoldFrench(c.name).find(needle) != std::string::npos) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(),
                   [](const Clan* a, const Clan* b) { return collation::FrenchLess(a->name, b->name); });
  std::stable_sort(order.begin(), order.end(), [&](const Clan* a, const Clan* b) { return points(*a) > points(*b); });
  json rows = json::array();
  for (Clan* c : order) {
    // The limit holds for searches; a ranking without a search text lists all clans.
    if (!needle.empty() && rows.size() >= size_t(MAX_SEARCH_ROWS)) break;
    rows.push_back({{"id", c->id},
                    {"name", c->name},
                    {"xp", points(*c)},
                    {"xplevel", c->Level()},
                    {"members", c->members.size()},
                    {"prev_week_pos", c->prev_pos},
                    {"shield", c->shield}});
  }
  return {{"clans", rows}};
}

// Founds a clan after checking, in this order, membership, the name's form, whether it is taken,
// and the player's level. Nothing is changed until all have passed.
ClanStore::Answer ClanStore::State::Found(int64_t uid, const json& q) {
  if (ClanOf(uid)) return {ERROR_ALREADY_MEMBER, "User already alliance member", ""};
  const std::string name = Trimmed(Text(q, "name"));
  const size_t length = CharacterCount(name);
  if (length < size_t(MIN_NAME) || length > size_t(MAX_NAME) || !NameAllowed(name))
    return {ERROR_NAME_RULES, "name rules", ""};
  for (const Clan& c : clans)
    if (collation::FoldFrench(c.name) == collation::FoldFrench(name)) return {ERROR_NAME_TAKEN, "name exists", ""};
  if (LevelOfPlayer(uid) < FOUNDING_LEVEL)
    return {ERROR_REFUSED, "Il faut atteindre le niveau " + std::to_string(FOUNDING_LEVEL) + " pour fonder un clan.",
            ""};
  Clan c;
  c.id = next_id++;
  c.name = name;
  const std::string intro = Text(q, "intro");
  // An introduction that is too long is dropped and the clan is founded without it, whereas Update
  // refuses the request.
  c.intro = CharacterCount(intro) > size_t(MAX_INTRO) ? "" : intro;
  // Values out of range are drawn to the nearest limit: 7 becomes PUBLIC and -1 becomes
  // INVITE_ONLY.
  c.admission = int(std::clamp<int64_t>(Int(q, "admission", PUBLIC), INVITE_ONLY, PUBLIC));
  c.cond = Int(q, "cond") ? 1 : 0;
  c.minlevel = int(std::clamp<int64_t>(Int(q, "cond_minxplevel"), 0, 200));
  c.minleague = int(std::clamp<int64_t>(Int(q, "cond_minleague"), 0, 7));
  const rt::Date today = rt::Calendar::Utc(clock.EpochMs());
  c.founded = std::to_string(today.year) + "-" + std::to_string(today.month) + "-" + std::to_string(today.day);
  // The founder joins while the clan is still a local value; Join withdraws their applications to
  // the clans already listed, and the finished clan is moved in last.
  Join(c, uid, FOUNDER);
  Record(c, uid, "found");
  clans.push_back(std::move(c));
  return {};
}

// A request changes one thing: a name wins over a shield, and each returns at once. Introduction
// and admission may come together and share one "settings" event.
ClanStore::Answer ClanStore::State::Update(int64_t uid, const json& q) {
  Clan* c = ClanOf(uid);
  if (!c) return {ERROR_REFUSED, "Tu n’as pas de clan.", ""};
  if (c->Find(uid)->rank < ADMIN) return {ERROR_REFUSED, "Seuls les chefs du clan peuvent le changer.", ""};
  if (q.contains("name")) {
    // A blocked name is what opens the renaming, and a successful one lifts the block, so the next
    // attempt is refused again.
    if (!c->blocked) return {ERROR_REFUSED, "Le nom du clan ne se change que lorsqu’il est bloqué.", ""};
    const std::string name = Trimmed(Text(q, "name"));
    const size_t length = CharacterCount(name);
    if (length < size_t(MIN_NAME) || length > size_t(MAX_NAME) || !NameAllowed(name))
      return {ERROR_NAME_RULES, "name rules", ""};
    for (const Clan& other : clans)
      if (other.id != c->id && collation::FoldFrench(other.name) == collation::FoldFrench(name))
        return {ERROR_NAME_TAKEN, "Ce nom est déjà pris.", ""};
    c->name = name;
    c->blocked = false;
    c->namechange = false;
    Record(*c, uid, "rename");
    return {};
  }
  if (q.contains("shield")) {
    const int64_t shield = Int(q, "shield", -1);
    // The packed shield needs a low byte other than 0 and an upper part from 0 to 2: 259 (1 and 3)
    // passes, 256 (low byte 0) and 769 (upper part 3) are refused. A missing or unreadable value
    // arrives as -1 and is refused too.
    if (shield < 0 || shield % 256 == 0 || shield / 256 > 2) return {ERROR_REFUSED, "Ce blason n’existe pas.", ""};
    c->shield = int(shield);
    Record(*c, uid, "shield");
    return {};
  }
  if (q.contains("intro")) {
    const std::string intro = Text(q, "intro");
    if (CharacterCount(intro) > size_t(MAX_INTRO)) return {ERROR_REFUSED, "L’histoire du clan est trop longue.", ""};
    c->intro = intro;
  }
  if (q.contains("admission")) {
    c->admission = int(std::clamp<int64_t>(Int(q, "admission", c->admission), INVITE_ONLY, PUBLIC));
    // The conditions are taken anew whenever an admission is sent, so those left out of the
    // request fall back to 0.
    c->cond = Int(q, "cond") ? 1 : 0;
    c->minlevel = int(std::clamp<int64_t>(Int(q, "cond_minxplevel"), 0, 200));
    c->minleague = int(std::clamp<int64_t>(Int(q, "cond_minleague"), 0, 7));
  }
  Record(*c, uid, "settings");
  return {};
}

// Handles applying, accepting an invitation and withdrawing an application. An invitation lets the
// player past the admission and the conditions, but not past a full clan.
ClanStore::Answer ClanStore::State::Signup(int64_t uid, const std::string& cmd, const json& q) {
  Clan* c = ById(Int(q, "allianceid"));
  if (!c) return {ERROR_UNKNOWN, "Ce clan n’existe plus.", ""};
  if (cmd == "user_delete_signup") {
    dirty = true;
    std::erase_if(c->applicants, [uid](const Applicant& a) { return a.uid == uid; });
    return {};
  }
  if (ClanOf(uid)) return {ERROR_ALREADY_MEMBER, "Tu fais déjà partie d’un clan.", ""};
  const bool invited = Invited(*c, uid);
  if (cmd == "invite_accept" && !invited) return {ERROR_REFUSED, "Ce clan ne t’a pas invité.", ""};
  if (!invited) {
    if (c->admission == INVITE_ONLY) return {ERROR_REFUSED, "Ce clan n’accepte que sur invitation.", ""};
    // The two conditions run in opposite directions: the level must be at least the minimum, while
    // the league number must not exceed it. With a minimum league of 3, league 3 passes and 4 is
    // refused; 0 sets no league condition.
    if (c->cond && (LevelOfPlayer(uid) < c->minlevel || (c->minleague > 0 && LeagueOfPlayer(uid) > c->minleague)))
      return {ERROR_REFUSED, "Tu ne remplis pas les conditions de ce clan.", ""};
  }
  if (c->members.size() >= size_t(c->Capacity())) return {ERROR_REFUSED, "Ce clan est complet.", ""};
  if (c->admission == PRIVATE && !invited) {
    // Applying twice keeps the first entry with its time. A second task is still scheduled, but it
    // ends without effect once the first has let the player in.
    if (std::none_of(c->applicants.begin(), c->applicants.end(), [uid](const Applicant& a) { return a.uid == uid; }))
      c->applicants.push_back({Now(), uid});
    dirty = true;
    // A scripted admin of the clan answers the application a little later.
    const int64_t id = c->id;
    // The task holds the clan's id, since the clan may have moved in the vector or disappeared by
    // the time it runs.
    scheduler.After(SCRIPTED_ACCEPT_MS, [this, id, uid] { ScriptedAccept(id, uid); });
    return {};
  }
  // Once used, the invitation to everyone is spent for this player: after leaving the clan they
  // are no longer invited, unless an admin invites them by name.
  if (invited && c->invited.count(0)) declined[c->id].insert(uid);
  Join(*c, uid);
  Record(*c, uid, "join");
  return {};
}

// The commands of a clan's own members, and the last stop for commands that Respond does not know.
ClanStore::Answer ClanStore::State::MemberCommand(int64_t uid, const std::string& cmd, const json& q) {
  Clan* c = ClanOf(uid);
  if (cmd == "exit") {
    if (!c) return {ERROR_REFUSED, "Tu n’as pas de clan.", ""};
    // The event is recorded first, because Leave removes the clan itself when its last member
    // goes.
    Record(*c, uid, "leave");
    Leave(*c, uid);
    return {};
  }
  if (!c) return {ERROR_REFUSED, "Tu n’as pas de clan.", ""};
  const int rank = c->Find(uid)->rank;
  // The answers to applications name the player in "signupid", the other commands in "target".
  const int64_t target =
      cmd == "accept_signup" || cmd == "alliance_delete_signup" ? Int(q, "signupid") : Int(q, "target");
  if (cmd == "invite_send") {
    if (rank < ADMIN) return {ERROR_REFUSED, "Seuls les chefs du clan peuvent inviter.", ""};
    if (!store.FindById(target) && !FolkName(target)) return {ERROR_UNKNOWN, "Ce joueur n’existe pas.", ""};
    c->invited.insert(target);
    Record(*c, uid, "invite", target);
    return {};
  }
  if (cmd == "accept_signup" || cmd == "alliance_delete_signup") {
    if (rank < ADMIN) return {ERROR_REFUSED, "Seuls les chefs du clan répondent aux candidatures.", ""};
    auto pending = std::find_if(c->applicants.begin(), c->applicants.end(),
                                [target](const Applicant& a) { return a.uid == target; });
    if (pending == c->applicants.end()) return {ERROR_UNKNOWN, "Cette candidature n’existe plus.", ""};
    if (cmd == "alliance_delete_signup") {
      c->applicants.erase(pending);
      Record(*c, uid, "refuse", target);
      return {};
    }
    // An application can be out of date; it is removed here, so it does not stay in the list.
    if (ClanOf(target)) {
      c->applicants.erase(pending);
      return {ERROR_ALREADY_MEMBER, "Ce joueur a déjà rejoint un clan.", ""};
    }
    if (c->members.size() >= size_t(c->Capacity())) return {ERROR_REFUSED, "Ton clan est complet.", ""};
    // Join also removes the application from the list, so `pending` must not be used after this.
    Join(*c, target);
    Record(*c, uid, "accept", target);
    return {};
  }
  Member* other = c->Find(target);
  // Keeps the commands below off the player who sends them: nobody changes their own rank or kicks
  // themselves.
  if (!other || other->uid == uid) return {ERROR_UNKNOWN, "Ce joueur n’est pas dans ton clan.", ""};
  if (cmd == "grant" || cmd == "revoke") {
    if (rank < FOUNDER) return {ERROR_REFUSED, "Seul le fondateur nomme ou retire les chefs.", ""};
    // A grant lifts only a plain member and a revoke lowers only an admin, so the founder's rank
    // cannot be changed this way.
    if (cmd == "grant" && other->rank != 0) return {ERROR_REFUSED, "Ce joueur est déjà chef.", ""};
    if (cmd == "revoke" && other->rank != ADMIN) return {ERROR_REFUSED, "Ce joueur n’est pas chef.", ""};
    other->rank = cmd == "grant" ? ADMIN : 0;
    Record(*c, uid, cmd, target);
    return {};
  }
  if (cmd == "kick") {
    // The target must rank strictly lower: an admin may remove plain members but no other admin,
    // the founder may remove both.
    if (rank < ADMIN || other->rank >= rank) return {ERROR_REFUSED, "Tu ne peux pas renvoyer ce joueur.", ""};
    Record(*c, uid, "kick", target);
    Leave(*c, target);
    return {};
  }
  return {ERROR_UNKNOWN, "Commande inconnue.", ""};
}

// Respond returns from many places, so the saving is done here once for all of them; a request
// that changed nothing writes nothing.
ClanStore::Answer ClanStore::Query(int64_t uid, std::string_view body) {
  Answer answer = Respond(uid, body);
  s_->Save();
  return answer;
}

// The week is closed and the player placed before the request is even parsed, so each command sees
// settled points and membership.
ClanStore::Answer ClanStore::Respond(int64_t uid, std::string_view body) {
  State& s = *s_;
  s.Roll();
  s.Place(uid);
  // Parsing with exceptions turned off yields a discarded value for broken JSON, which is no
  // object and so gets the error below.
  const json q = json::parse(body, nullptr, false);
  if (!q.is_object()) return {ERROR_UNKNOWN, "Requête illisible.", ""};
  const std::string cmd = Text(q, "cmd");
  if (cmd == "menubutton") return {0, "", s.Summary(uid).dump()};
  if (cmd == "alliance") {
    const bool foreign = q.contains("allianceid");
    Clan* c = foreign ? s.ById(Int(q, "allianceid")) : s.ClanOf(uid);
    // An unknown id is an error, but a player without a clan who asks for their own gets a
    // successful empty object.
    if (!c) return foreign ? Answer{ERROR_UNKNOWN, "Ce clan n’existe plus.", ""} : Answer{0, "", "{}"};
    json data = {{"alliance", s.ClanRecord(*c, uid)}, {"members", s.Members(*c)}};
    if (!foreign) data["friends"] = json::array();
    return {0, "", data.dump()};
  }
  if (cmd == "history") {
    Clan* c = s.ClanOf(uid);
    // The history is for the clan's own members, and the id sent must be that of the player's
    // present clan.
    if (!c || c->id != Int(q, "allianceid")) return {ERROR_REFUSED, "Ce n’est pas ton clan.", ""};
    json rows = json::array();
    for (const Event& e : c->history)
      rows.push_back({{"uts", e.uts},
                      {"userid", std::to_string(e.uid)},
                      {"username", s.NameOf(e.uid)},
                      {"event", e.word},
                      {"targetname", e.target}});
    return {0, "", json{{"history", rows}}.dump()};
  }
  if (cmd == "get_alliancesignups") {
    Clan* c = s.ClanOf(uid);
    json rows = json::array();
    // Plain members and players without a clan get an empty list instead of an error.
    if (c && c->Find(uid)->rank >= ADMIN)
      for (const Applicant& a : c->applicants)
        rows.push_back({{"uts", a.uts}, {"userid", std::to_string(a.uid)}, {"username", s.NameOf(a.uid)}});
    return {0, "", rows.dump()};
  }
  if (cmd == "rosterlist") return {0, "", s.Roster(uid, int(Int(q, "admission", 3)), Text(q, "search")).dump()};
  if (cmd == "alltime" || cmd == "weekly" || cmd == "prev") return {0, "", s.Ranking(cmd, "").dump()};
  if (cmd == "search") {
    const std::string text = Trimmed(Text(q, "search"));
    if (CharacterCount(text) < 3) return {ERROR_REFUSED, "Écris au moins trois lettres.", ""};
    return {0, "", s.Ranking("alltime", text).dump()};
  }
  if (cmd == "report") {
    Clan* c = s.ById(Int(q, "aid"));
    if (!c) return {ERROR_UNKNOWN, "Ce clan n’existe plus.", ""};
    // Being a set, it counts repeated reports by the same player once.
    c->reported.insert(uid);
    s.dirty = true;
    return {};
  }
  if (cmd == "found") return s.Found(uid, q);
  if (cmd == "update") return s.Update(uid, q);
  if (cmd == "signup" || cmd == "invite_accept" || cmd == "user_delete_signup") return s.Signup(uid, cmd, q);
  if (cmd == "members") {
    Clan* c = s.ById(Int(q, "allianceid"));
    json rows = json::array();
    // An outsider gets an empty list and no error.
    if (c && c->Find(uid))
      for (const Member& m : c->members) rows.push_back({{"userid", std::to_string(m.uid)}});
    return {0, "", json{{"members", rows}}.dump()};
  }
  if (cmd == "shields") {
    json rows = json::array();
    const json users = q.value("users", json::array());
    for (const json& user : users) {
      int64_t id = 0;
      if (user.is_number_integer()) id = user.get<int64_t>();
      // Wraps the string in an object to reuse the strict reading of Int: "12" gives 12, while
      // text that is no number leaves 0.
      if (user.is_string()) id = Int(json{{"v", user}}, "v");
      // Players without a clan get no row, so the answer may be shorter than the list asked for.
      if (Clan* c = s.ClanOf(id)) rows.push_back({{"uid", std::to_string(id)}, {"shield", c->shield}});
    }
    return {0, "", rows.dump()};
  }
  return s.MemberCommand(uid, cmd, q);
}

// Gives the kept lines oldest first as one string, which is empty for a player without a clan.
std::string ClanStore::ChatLines(int64_t uid) {
  s_->Place(uid);
  s_->Save();
  Clan* c = s_->ClanOf(uid);
  std::string elements;
  if (c)
    for (const Line& line : c->chat) elements += s_->LineElement(line);
  return elements;
}

void ClanStore::SendChatLines(int64_t uid) {
  // Even a chat without lines answers, so that the client sees the chat's start completed.
  if (s_->ClanOf(uid) && s_->news) s_->news(uid, ChatLines(uid));
}

// Takes a player's line into the clan chat; false means that nothing was kept or sent, because the
// player has no clan or the text is blank.
bool ClanStore::Say(int64_t uid, std::string_view msg) {
  State& s = *s_;
  Clan* c = s.ClanOf(uid);
  std::string text;
  for (char ch : msg)
    if (static_cast<unsigned char>(ch) >= 32) text += ch;
  if (!c || Trimmed(text).empty()) return false;
  while (CharacterCount(text) > size_t(MAX_CHAT)) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  }
  Line line{s.Now(), uid, text, std::to_string(s.next_uuid++)};
  c->chat.push_back(line);
  if (c->chat.size() > CHAT_KEPT) c->chat.erase(c->chat.begin());
  s.dirty = true;
  // The line is saved before it is sent, so members are not shown one before the attempt to keep
  // it.
  s.Save();
  s.Push(*c, line);
  const int64_t id = c->id;
  // Each accepted line brings one scripted answer. ScriptedAnswer adds its line directly and not
  // through Say, so answers do not set off further answers.
  s.scheduler.After(SCRIPTED_ANSWER_MS, [&s, id] { s.ScriptedAnswer(id); });
  return true;
}

}  // namespace standin
