#include "standin/StandinControl.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rules/Experience.h"
#include "rules/RobotPolicy.h"
#include "standin/SeededFace.h"
#include "standin/SocialPortraits.h"
#include "standin/StandinCore.h"

namespace standin {

namespace {

// Limits one report line, kind and message together.
constexpr size_t REPORT_CHARS = 200;
/// The highest level that a script may give a player.
constexpr int MAX_LEVEL = 200;
/// The most gold that a script may give a player.
constexpr int64_t MAX_GOLD = 100000000;
/// The most boosters of one kind that a script may give a player.
constexpr int64_t MAX_STOCK = 1000;

// Parsing with exceptions turned off yields a discarded value for malformed text; that is no
// object, so it ends as "(unreadable)". A report with cmd "crash" and message "x" becomes "crash:
// x"; a message that is not text is left out.
std::string ReportText(const std::string& body) {
  const auto report = nlohmann::json::parse(body, nullptr, false);
  if (!report.is_object()) return "(unreadable)";
  std::string text = report.value("cmd", std::string("?"));
  if (report.contains("message") && report["message"].is_string()) text += ": " + report["message"].get<std::string>();
  if (text.size() > REPORT_CHARS) text.resize(REPORT_CHARS);
  return text;
}

// Lets a caller store the reason and return false in one statement. `error` is dereferenced
// unchecked, so every caller must pass a real string; on success the methods leave it untouched.
bool Fail(std::string* error, std::string reason) {
  *error = std::move(reason);
  return false;
}

}  // namespace

// Can be repeated for the same account: an existing one keeps its record and only gets the
// password set. An empty name accepts whatever name the account has, while a different one is
// refused before anything changes. The "@" check applies to new accounts alone, where "ann@x"
// without a name becomes "ann".
bool StandinControl::SetPlayer(const std::string& email, const std::string& password, const std::string& name,
                               std::string* error) {
  standin::Store& store = core_.Web().Context().store;
  const standin::Player* player = store.FindByEmail(email);
  int64_t id = player ? player->id : 0;
  if (player && !name.empty() && player->name != name)
    return Fail(error, "the stand-in already has " + email + ", named " + player->name);
  if (!player) {
    if (email.find('@') == std::string::npos) return Fail(error, email + " is no e-mail address");
    standin::Player fresh;
    fresh.email = email;
    fresh.name = name.empty() ? email.substr(0, email.find('@')) : name;
    id = store.AddPlayer(fresh);
    // A player seeded with a name has a face as well, as one who composed it.
    store.Edit(id)->record.customavatar = standin::SeededFace::Of(id);
  }
  if (!store.SetPassword(id, password) || !store.Save()) return Fail(error, "the stand-in cannot keep " + email);
  return true;
}

// The level is not stored itself: the experience is overwritten with the level's starting amount,
// so this can also lower a player and drops progress made within a level.
bool StandinControl::SetLevel(const std::string& email, int level, std::string* error) {
  standin::Store& store = core_.Web().Context().store;
  const standin::Player* player = store.FindByEmail(email);
  if (!player) return Fail(error, "the stand-in has no " + email);
  if (level < 1 || level > MAX_LEVEL) return Fail(error, "no level " + std::to_string(level));
  store.Edit(player->id)->record.xp = rules::Experience::LevelStart(level);
  if (!store.Save()) return Fail(error, "the stand-in cannot keep " + email);
  return true;
}

// Splits the word at its first "=": "SELHALF=2" gives the name "SELHALF" and the amount 2. Each
// limit is checked before its assignment, so a refused word leaves the record as it was.
bool StandinControl::SetGoods(const std::string& email, const std::string& word, std::string* error) {
  standin::Store& store = core_.Web().Context().store;
  const standin::Player* player = store.FindByEmail(email);
  if (!player) return Fail(error, "the stand-in has no " + email);
  const size_t equals = word.find('=');
  const std::string what = word.substr(0, equals);
  // Without "=" the amount is a null value, and unparsable text is a discarded one; neither is an
  // unsigned number, so both get the same error below, as does "gold=-5".
  const auto amount =
      equals == std::string::npos ? nlohmann::json() : nlohmann::json::parse(word.substr(equals + 1), nullptr, false);
  if (!amount.is_number_unsigned()) return Fail(error, "\"" + word + "\" is no gold=N, social=N or BOOSTER=N");
  standin::PlayerRecord& record = store.Edit(player->id)->record;
  const int64_t count = amount.get<int64_t>();
  if (what == "gold") {
    if (count > MAX_GOLD) return Fail(error, "more gold than " + std::to_string(MAX_GOLD));
    record.gold = count;
  } else if (what == "social") {
    // The account belongs to the simulated social network, with that portrait (0: it leaves it).
    if (count > standin::SocialPortraits::COUNT) return Fail(error, "no portrait " + std::to_string(count));
    record.social = static_cast<int>(count);
  } else if (const auto booster = standin::PlayerRecord::BoosterNumber(what)) {
    if (count > MAX_STOCK) return Fail(error, "more " + what + " than " + std::to_string(MAX_STOCK));
    // Booster numbers start at 1 and the stock array at 0, so booster 1 is stock[0].
    record.stock[static_cast<size_t>(*booster - 1)] = count;
  } else {
    return Fail(error, "no booster " + what);
  }
  if (!store.Save()) return Fail(error, "the stand-in cannot keep " + email);
  return true;
}

// The running counts are overwritten, but the best ones only ever rise: with a best of 7, setting
// 3 wins leaves 7.
bool StandinControl::SetSeries(const std::string& email, int wins, std::string* error) {
  standin::Store& store = core_.Web().Context().store;
  const standin::Player* player = store.FindByEmail(email);
  if (!player) return Fail(error, "the stand-in has no " + email);
  if (wins < 0) return Fail(error, "no series of " + std::to_string(wins));
  standin::PlayerRecord& record = store.Edit(player->id)->record;
  record.series.wins = record.series.noloss = wins;
  record.series.best_wins = std::max<int64_t>(record.series.best_wins, wins);
  record.series.best_noloss = std::max<int64_t>(record.series.best_noloss, wins);
  // Bounds the number of places to write, however long the series. The cast relies on the check
  // for negative wins above, as a negative value would turn into a huge one.
  const size_t firsts = std::min<size_t>(static_cast<size_t>(wins), standin::PlayerRecord::LAST_PLACES);
  // New places go in front and the surplus is cut from the end, so the older results drop out
  // first: 2 wins put before "34" give "1134".
  record.last_places = std::string(firsts, '1') + record.last_places;
  if (record.last_places.size() > standin::PlayerRecord::LAST_PLACES)
    record.last_places.resize(standin::PlayerRecord::LAST_PLACES);
  if (!store.Save()) return Fail(error, "the stand-in cannot keep " + email);
  return true;
}

bool StandinControl::RefillEnergy(std::string* error) {
  standin::Store& store = core_.Web().Context().store;
  for (const standin::Player& player : store.Players()) {
    standin::PlayerRecord& record = store.Edit(player.id)->record;
    record.energy = standin::PlayerRecord::ENERGY_MAX;
    record.energy_since_ms = 0;
  }
  // One save after the loop covers all the accounts.
  if (!store.Save()) return Fail(error, "the stand-in cannot keep its accounts");
  return true;
}

// Takes effect by exact, case-sensitive match with the table; an unknown word falls out of the
// loop and leaves the robots' play unchanged.
bool StandinControl::SetRobots(const std::string& play, std::string* error) {
  using Play = rules::RobotPolicy::Play;
  constexpr std::array<std::pair<std::string_view, Play>, 4> PLAYS = {
      {{"random", Play::CHANCE}, {"right", Play::RIGHT}, {"wrong", Play::WRONG}, {"slow", Play::SLOW}}};
  for (const auto& [name, value] : PLAYS) {
    if (name != play) continue;
    core_.Matches().SetRobotPlay(value);
    return true;
  }
  return Fail(error, "robots play right, wrong, slow or random, not " + play);
}

bool StandinControl::SetNextRoomCode(const std::string& code, std::string* error) {
  if (!core_.Friendly().SetNextCode(code)) return Fail(error, "no room code " + code);
  return true;
}

bool StandinControl::SetNextMatch(int state, int round, uint64_t seed, std::string* error) {
  if (round < 1) return Fail(error, "no round " + std::to_string(round));
  standin::StandinMatch::Start start;
  start.state = state;
  start.round = round;
  start.seed = seed;
  core_.Matches().SetNextStart(start);
  return true;
}

// Works on a JSON copy of the plan, in which the field's present type decides how the text is
// read: a number field takes "3000" but not "2.5" or "abc", and a text field takes the value as it
// stands. `faults` refers to the game's own plan and is assigned only once FromJson has accepted
// the whole copy, so a refusal changes nothing.
bool StandinControl::SetFault(const std::string& field, const std::string& value, std::string* error) {
  standin::FaultPlan& faults = core_.Game().Faults();
  if (field == "clear") {
    faults = {};
    return true;
  }
  nlohmann::json plan = nlohmann::json::parse(faults.ToJson());
  if (!plan.contains(field)) return Fail(error, "the fault plan has no field " + field);
  // A reference into `plan`, so that writing to it changes what is dumped below.
  nlohmann::json& slot = plan[field];
  if (slot.is_boolean()) {
    if (value != "true" && value != "false") return Fail(error, field + " is true or false, not " + value);
    slot = value == "true";
  } else if (slot.is_number()) {
    const auto number = nlohmann::json::parse(value, nullptr, false);
    if (!number.is_number_integer()) return Fail(error, field + " is a whole number, not " + value);
    slot = number;
  } else {
    slot = value;
  }
  auto changed = standin::FaultPlan::FromJson(plan.dump(), error);
  if (!changed) return false;
  faults = *changed;
  return true;
}

// Stops at the first player who has a session and matches `uid`, so the elements reach one player
// at most. A missing line end is added, and one already there is not doubled.
bool StandinControl::Inject(const std::string& elements, std::string* error, int64_t uid) {
  for (const standin::Player& player : core_.Web().Context().store.Players()) {
    if (!core_.Game().SessionOf(player.id) || (uid != 0 && player.id != uid)) continue;
    core_.Game().PushNews(player.id, elements.ends_with("\r\n") ? elements : elements + "\r\n");
    return true;
  }
  return Fail(error, uid != 0 ? "the player " + std::to_string(uid) + " is not logged in to the stand-in"
                              : "nobody is logged in to the stand-in");
}

// Positions count every report ever received, while `last` holds just the newest. With 10 received
// and 4 kept, positions 0 to 5 are no longer kept, position 6 is last[0] and position 7 is
// last[1]. A `from` at or past the total gives an empty list.
std::vector<std::string> StandinControl::Reports(size_t from) const {
  const standin::ReceivedReports& received = core_.Web().Reports();
  const size_t total = static_cast<size_t>(received.received);
  const size_t kept = std::min(total, received.last.size());
  std::vector<std::string> reports;
  for (size_t i = from; i < total; ++i) {
    if (received.with_secret > 0 && i + 1 == total)
      reports.emplace_back("a report that carries a login token or key");
    else if (i < total - kept)
      reports.emplace_back("(no longer kept)");
    else
      reports.push_back(ReportText(received.last[received.last.size() - (total - i)]));
  }
  return reports;
}

// Reads the file anew on each call, up to the first white space; if it cannot be opened, the
// result is empty.
std::string StandinControl::Password() const {
  std::ifstream in(state_ / standin::StandinCore::PASSWORD_FILE);
  std::string password;
  in >> password;
  return password;
}

std::vector<std::string> StandinControl::CommandsOf(int64_t uid, size_t from) const {
  const std::vector<std::string>& all = core_.Game().CommandsOf(uid);
  // Without this check, a `from` beyond the end would form an invalid iterator range.
  if (from >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

namespace {

/// A text field of a request, or empty.
std::string Text(const nlohmann::json& request, const char* field) {
  // A field of another type counts as absent, as in Number below.
  const auto it = request.find(field);
  return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// A whole-number field of a request, or `fallback`.
int64_t Number(const nlohmann::json& request, const char* field, int64_t fallback) {
  const auto it = request.find(field);
  return it != request.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

}  // namespace

// Absent numbers fall back to values that the methods refuse where the field is required: level 0,
// round 0 and wins -1. An unknown verb leaves `ok` false. Verbs that return nothing answer with a
// null `value`.
nlohmann::json StandinControl::Handle(const nlohmann::json& request) {
  if (!request.is_object()) return {{"ok", false}, {"error", "a request is a JSON object with a verb"}};
  const std::string verb = Text(request, "verb");
  std::string error;
  nlohmann::json value;
  bool ok = false;
  if (verb == "player") {
    ok = SetPlayer(Text(request, "email"), Text(request, "password"), Text(request, "name"), &error);
  } else if (verb == "level") {
    ok = SetLevel(Text(request, "email"), static_cast<int>(Number(request, "level", 0)), &error);
  } else if (verb == "goods") {
    ok = SetGoods(Text(request, "email"), Text(request, "word"), &error);
  } else if (verb == "robots") {
    ok = SetRobots(Text(request, "play"), &error);
  } else if (verb == "series") {
    ok = SetSeries(Text(request, "email"), static_cast<int>(Number(request, "wins", -1)), &error);
  } else if (verb == "energy") {
    ok = RefillEnergy(&error);
  } else if (verb == "match") {
    const int64_t seed = Number(request, "seed", 0);
    // The sign is tested first, so a negative seed never reaches the unsigned cast or
    // SetNextMatch; its reason is therefore set separately below.
    ok = seed >= 0 && SetNextMatch(static_cast<int>(Number(request, "state", 0)),
                                   static_cast<int>(Number(request, "round", 0)), static_cast<uint64_t>(seed), &error);
    if (seed < 0) error = "no seed " + std::to_string(seed);
  } else if (verb == "roomcode") {
    ok = SetNextRoomCode(Text(request, "code"), &error);
  } else if (verb == "fault") {
    ok = SetFault(Text(request, "field"), Text(request, "value"), &error);
  } else if (verb == "inject") {
    ok = Inject(Text(request, "elements"), &error, Number(request, "uid", 0));
  } else if (verb == "reports") {
    value = Reports(static_cast<size_t>(std::max<int64_t>(Number(request, "from", 0), 0)));
    ok = true;
  } else if (verb == "password") {
    value = Password();
    ok = true;
  } else if (verb == "sent") {
    const int64_t from = Number(request, "from", 0);
    value = CommandsOf(Number(request, "uid", 0), static_cast<size_t>(std::max<int64_t>(from, 0)));
    ok = true;
  } else {
    error = "no control verb \"" + verb + "\"";
  }
  if (!ok) return {{"ok", false}, {"error", error}};
  return {{"ok", true}, {"value", value}};
}

}  // namespace standin
