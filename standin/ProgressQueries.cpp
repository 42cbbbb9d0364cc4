// The web queries of the village's progress windows: the castle's badges and statues
// ("client_castle.php": list, addnewbadges, set), the advent calendar ("client_advent.php": get,
// show, open), gift codes and SMS codes for gold, and the simulated ad network's report of a
// watched video, which earns a reward that the game server then announces. Each needs the
// player's login token and changes the player's record in the store.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "standin/PlayerTags.h"
#include "standin/ProgressNews.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_REQUEST = 1;
constexpr int ERROR_BAD_TOKEN = 9;
constexpr int64_t DAY_MS = 24 * 60 * 60 * 1000;
/// A watched video earns a reward at most this often.
constexpr int64_t VIDEO_PAUSE_MS = 10 * 60 * 1000;
constexpr int64_t VIDEO_GOLD = 500;
constexpr int64_t CODE_GOLD = 5000;
constexpr size_t MAX_CODE = 32;
constexpr std::array<int64_t, 4> ADVENT_GOLD = {1000, 2500, 5000, 10000};
/// Consecutive days after which each gold gift is given.
constexpr std::array<int, 4> ADVENT_GOLD_DAYS = {6, 12, 18, 24};
constexpr int ADVENT_ID = 1;

/// The player that the query's login token names, with the answer to give when there is none.
Player* PlayerOf(WebContext& c, const WebRequest& request) {
  const auto stoc = request.query.find("stoc");
  const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
  return uid ? c.store.Edit(*uid) : nullptr;
}

nlohmann::json Body(const WebRequest& request) {
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  return body.is_discarded() ? nlohmann::json() : body;
}

std::string Command(const WebRequest& request, const nlohmann::json& body) {
  if (body.is_object() && body.contains("cmd") && body["cmd"].is_string()) return body["cmd"];
  const auto cmd = request.query.find("cmd");
  return cmd == request.query.end() ? std::string() : cmd->second;
}

nlohmann::json Holdings(const Progress& p) {
  nlohmann::json all = nlohmann::json::object();
  nlohmann::json fresh = nlohmann::json::object();
  for (int k = 0; k < Progress::BADGE_KINDS; ++k) {
    all[Progress::BadgeNames()[size_t(k)]] = p.badges[size_t(k)];
    if (p.newlevels[size_t(k)] > 0) fresh[Progress::BadgeNames()[size_t(k)]] = p.newlevels[size_t(k)];
  }
  all["NEWLEVELS"] = fresh;
  return all;
}

nlohmann::json Statues(const Progress& p) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [kind, level] : p.statues)
    list.push_back(kind < 0 ? nlohmann::json(nullptr)
                            : nlohmann::json{{"type", Progress::BadgeNames()[size_t(kind)]}, {"level", level}});
  return list;
}

/// Takes the arrangement the window sent; a badge placed more often than it is held, or an
/// entry that is no badge, leaves its statue empty.
void SetStatues(Progress& p, const nlohmann::json& list) {
  std::array<std::array<int, Progress::BADGE_LEVELS>, Progress::BADGE_KINDS> used{};
  for (size_t i = 0; i < p.statues.size(); ++i) {
    p.statues[i] = {-1, 0};
    if (!list.is_array() || i >= list.size() || !list[i].is_object()) continue;
    const auto& e = list[i];
    const auto& names = Progress::BadgeNames();
    const std::string type = e.value("type", std::string());
    const auto it = std::find(names.begin(), names.end(), type);
    const int level = e.contains("level") && e["level"].is_number_integer() ? e["level"].get<int>() : 0;
    if (it == names.end() || level < 1 || level > Progress::BADGE_LEVELS) continue;
    const int kind = int(it - names.begin());
    if (used[size_t(kind)][size_t(level - 1)] >= p.badges[size_t(kind)][size_t(level - 1)]) continue;
    ++used[size_t(kind)][size_t(level - 1)];
    p.statues[i] = {kind, level};
  }
}

WebAnswer Castle(WebContext& c, const WebRequest& request) {
  Player* player = PlayerOf(c, request);
  if (!player) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  Progress& p = player->record.progress;
  const nlohmann::json body = Body(request);
  const std::string cmd = Command(request, nlohmann::json());
  if (cmd == "set") {
    SetStatues(p, body);
    c.store.Save();
    return JsonAnswer(0, "", nlohmann::json::object().dump());
  }
  if (cmd == "addnewbadges") {
    for (int k = 0; k < Progress::BADGE_KINDS; ++k)
      if (const int level = p.newlevels[size_t(k)]; level > 0) {
        ++p.badges[size_t(k)][size_t(level - 1)];
        p.newlevels[size_t(k)] = 0;
      }
  } else if (cmd == "list") {
    p.EarnBadges(player->record);
  } else if (cmd != "closecwins") {
    return JsonAnswer(ERROR_BAD_REQUEST, "Commande inconnue.");
  }
  c.store.Save();
  return JsonAnswer(0, "", nlohmann::json{{"allbadges", Holdings(p)}, {"castlebadges", Statues(p)}}.dump());
}

/// The calendar of a player runs 24 days from the day the player first opened it.
int AdventToday(Progress& p, int64_t now_ms) {
  const int64_t day = now_ms / DAY_MS;
  if (p.advent_start_day < 0) p.advent_start_day = day;
  return int(day - p.advent_start_day) + 1;
}

int Consecutive(const Progress& p, int today) {
  int cons = 0;
  for (int d = std::min(today, Progress::ADVENT_DAYS); d >= 1; --d) {
    if (!p.advent_opened[size_t(d - 1)]) {
      if (d == today) continue;  // today may still be opened
      break;
    }
    ++cons;
  }
  return cons;
}

nlohmann::json AdventDays(const Progress& p, int today) {
  nlohmann::json days = nlohmann::json::array();
  for (int d = 1; d <= Progress::ADVENT_DAYS; ++d) {
    const bool opened = p.advent_opened[size_t(d - 1)];
    days.push_back(d < today ? (opened ? 3 : 2) : d == today ? (opened ? 4 : 1) : 0);
  }
  return days;
}

WebAnswer Advent(WebContext& c, const WebRequest& request) {
  Player* player = PlayerOf(c, request);
  if (!player) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  Progress& p = player->record.progress;
  const std::string cmd = Command(request, Body(request));
  const int64_t now = c.clock.EpochMs();
  if (cmd == "get") {
    const bool started = p.advent_start_day >= 0;
    const int today = started ? AdventToday(p, now) : 1;
    const bool open = today <= Progress::ADVENT_DAYS && !(started && p.advent_opened[size_t(today - 1)]);
    return JsonAnswer(0, "", nlohmann::json{{"notification", open ? 1 : 0}, {"advent", ADVENT_ID}}.dump());
  }
  const int today = AdventToday(p, now);
  if (cmd == "show") {
    c.store.Save();
    return JsonAnswer(
        0, "",
        nlohmann::json{{"windows", AdventDays(p, today)}, {"goldgifts", ADVENT_GOLD}, {"cons", Consecutive(p, today)}}
            .dump());
  }
  if (cmd != "open") return JsonAnswer(ERROR_BAD_REQUEST, "Commande inconnue.");
  if (today < 1 || today > Progress::ADVENT_DAYS || p.advent_opened[size_t(today - 1)])
    return JsonAnswer(ERROR_BAD_REQUEST, "Cette fenêtre ne s’ouvre pas aujourd’hui.");
  p.advent_opened[size_t(today - 1)] = true;
  const int cons = Consecutive(p, today);
  // The day's booster: one of the first seven, in turn.
  const int booster = (today - 1) % 7 + 1;
  player->record.AddStock(booster, 1);
  int64_t gold = 0;
  for (size_t i = 0; i < ADVENT_GOLD_DAYS.size(); ++i)
    if (cons == ADVENT_GOLD_DAYS[i]) gold = ADVENT_GOLD[i];
  player->record.gold += gold;
  c.store.Save();
  NewsFor(player->id, PlayerTags::Both(*player, now));
  return JsonAnswer(
      0, "",
      nlohmann::json{{"cons", cons}, {"gold", gold}, {"gift", PlayerRecord::Boosters()[size_t(booster - 1)].name}}
          .dump());
}

/// A gift code: letters, digits and dashes; the stand-in takes "VELMORA-" followed by anything,
/// once a code for each player.
WebAnswer GiftCode(WebContext& c, const WebRequest& request) {
  Player* player = PlayerOf(c, request);
  if (!player) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  const nlohmann::json body = Body(request);
  const std::string code = body.is_object() ? body.value("code", std::string()) : std::string();
  const bool wellformed =
      !code.empty() && code.size() <= MAX_CODE &&
      std::all_of(code.begin(), code.end(), [](char ch) { return std::isalnum((unsigned char)ch) || ch == '-'; });
  if (!wellformed || code.rfind("VELMORA-", 0) != 0) return JsonAnswer(2, "Ce code n’existe pas.");
  Progress& p = player->record.progress;
  if (p.seen.count("CODE:" + code)) return JsonAnswer(3, "Ce code a déjà servi.");
  p.seen.insert("CODE:" + code);
  player->record.gold += CODE_GOLD;
  c.store.Save();
  NewsFor(player->id, PlayerTags::Both(*player, c.clock.EpochMs()));
  return JsonAnswer(0, "", nlohmann::json{{"gold", CODE_GOLD}}.dump());
}

/// The simulated ad network reports a video watched to its end: a reward chest waits.
WebAnswer VideoWatched(WebContext& c, const WebRequest& request) {
  Player* player = PlayerOf(c, request);
  if (!player) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  Progress& p = player->record.progress;
  const int64_t now = c.clock.EpochMs();
  if (p.last_video_ms > 0 && now - p.last_video_ms < VIDEO_PAUSE_MS)
    return JsonAnswer(0, "", nlohmann::json{{"rewarded", false}}.dump());
  p.last_video_ms = now;
  PendingReward reward;
  reward.id = p.next_reward_id++;
  reward.type = "VIDEOAD";
  reward.chest = 2;
  reward.gold = VIDEO_GOLD;
  reward.boosters[0] = 1;
  reward.announced = true;
  p.rewards.push_back(reward);
  while (p.rewards.size() > 20) p.rewards.pop_front();
  c.store.Save();
  NewsFor(player->id, RewardTag(reward));
  return JsonAnswer(0, "", nlohmann::json{{"rewarded", true}}.dump());
}

}  // namespace

void AddProgressQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("client_castle.php", [&c](const WebRequest& r) { return Castle(c, r); });
  queries.Add("client_advent.php", [&c](const WebRequest& r) { return Advent(c, r); });
  queries.Add("client_giftcode.php", [&c](const WebRequest& r) { return GiftCode(c, r); });
  queries.Add("client_videoad.php", [&c](const WebRequest& r) { return VideoWatched(c, r); });
}

}  // namespace standin
