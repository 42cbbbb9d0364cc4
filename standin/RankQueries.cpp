// The rankings: the game server's ranking query on its web port, answered in XML (the player's
// division, friends, the window of the all-time ranking around the player and the countries,
// for this week, all time or the last week), and the weekly challenge of the web back end
// ("auto", "list", "seen"). The players ranked are the real players of the store and the
// roster of `RankPlayers.h`.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "runtime/codec/XmlAttributes.h"
#include "standin/RankPlayers.h"
#include "standin/WebQueries.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_NOT_OFFERED = 4;
/// The division's promotion and relegation places.
constexpr int DIVISION_UP = 3;
constexpr int DIVISION_DOWN = 3;
/// The lines of the all-time window, the player's rank in it and the players ranked.
constexpr size_t PERSONAL_WINDOW = 7;
// A fixed rank reported for the player, wherever the short roster really puts them; RankLists
// counts the window's first rank back from it.
constexpr int64_t PERSONAL_RANK = 100;
constexpr int64_t PERSONAL_TOTAL = 18250;
/// The weekly challenge's players and countries, and the friend ids read from one query.
constexpr size_t WEEKLY_USERS = 10;
constexpr size_t WEEKLY_COUNTRIES = 5;
// Bounds the look-ups that one request body can cause.
constexpr size_t MAX_FRIEND_IDS = 500;

enum class Period { WEEK, ALL_TIME, LAST_WEEK };

/// One ranked player as the lists show it.
struct Ranked {
  // Countries puts sums in the same type: there the id is 0, and `country` holds the code while
  // `name` holds the country's name.
  int64_t id = 0;
  std::string name;
  std::string country;
  int level = 1;
  int league = 0;
  int64_t xp = 0;
};

// A missing parameter reads as empty text, so tests such as `== "1"` simply fail for it.
std::string Param(const WebRequest& request, const char* name) {
  auto it = request.query.find(name);
  return it == request.query.end() ? "" : it->second;
}

// WEEK leaves the switch for the final return, which gives the function a value on every path.
int64_t XpOf(const RankPlayer& p, Period period) {
  switch (period) {
    case Period::ALL_TIME: return p.total_xp;
    case Period::LAST_WEEK: return p.last_week_xp;
    case Period::WEEK: break;
  }
  return p.week_xp;
}

Ranked FromRoster(const RankPlayer& p, Period period) {
  return Ranked{p.id, p.name, p.country, p.level, p.league, XpOf(p, period)};
}

/// A real player of the store: the points of a week follow from the experience, so that they
/// land among the roster's.
Ranked FromStore(const Player& player, const std::string& country, Period period) {
  // With 12345 points of experience the player gets 8345 for the week (6000 + 2345), 4845 for the
  // last week (4500 + 345) and 712345 for all time. Experience of zero or more therefore lands in
  // 6000 to 10999 and in 4500 to 7499 for the two weeks.
  const int64_t xp = player.record.xp;
  int64_t points = xp;
  if (period == Period::WEEK) points = 6000 + xp % 5000;
  if (period == Period::LAST_WEEK) points = 4500 + xp % 3000;
  if (period == Period::ALL_TIME) points = 700000 + xp;
  // The level is always 1, and a request without a country puts the player in "fr".
  return Ranked{player.id, player.name, country.empty() ? "fr" : country, 1, player.record.league, points};
}

void SortByXp(std::vector<Ranked>& list) {
  // Stable, so equal scores keep the order in which they were added. The player is added after the
  // roster and so comes behind a roster player with the same points.
  std::stable_sort(list.begin(), list.end(), [](const Ranked& a, const Ranked& b) { return a.xp > b.xp; });
}

std::string Line(const Ranked& r, bool with_uid) {
  rt::XmlAttributes a;
  // Left out for countries, whose id is 0 and names nobody.
  if (with_uid) a.Add("UID", r.id);
  a.Add("XP", r.xp);
  a.Add("C", r.country);
  return "<LINE " + a.Text() + " />";
}

std::string Element(const char* name, const rt::XmlAttributes& attributes, const std::vector<Ranked>& lines,
                    bool with_uid = true) {
  std::string text = "<" + std::string(name);
  // The space is added only when there are attributes, so an empty list gives "<FRIENDS>" without
  // a trailing blank.
  if (!attributes.Text().empty()) text += " " + attributes.Text();
  text += ">";
  for (const Ranked& r : lines) text += Line(r, with_uid);
  return text + "</" + name + ">";
}

/// The countries' sums of the players' points, best first.
std::vector<Ranked> Countries(const std::vector<Ranked>& players) {
  // The map adds up the points, and `order` remembers which country was met first. With players
  // given best first, countries with equal sums are ranked by their best player and not by their
  // code.
  std::map<std::string, int64_t> sums;
  std::vector<std::string> order;
  for (const Ranked& p : players) {
    // Must come before the addition, because `sums[...]` creates the entry and the country would
    // then never enter `order`.
    if (!sums.count(p.country)) order.push_back(p.country);
    sums[p.country] += p.xp;
  }
  std::vector<Ranked> countries;
  for (const std::string& c : order) countries.push_back(Ranked{0, CountryNameOf(c), c, 0, 0, sums[c]});
  SortByXp(countries);
  return countries;
}

/// Everyone ranked in the period: the roster and the asking player.
std::vector<Ranked> Everyone(const Player* me, const std::string& country, Period period) {
  std::vector<Ranked> all;
  for (const RankPlayer& p : RANK_PLAYERS) all.push_back(FromRoster(p, period));
  if (me) all.push_back(FromStore(*me, country, period));
  SortByXp(all);
  return all;
}

std::vector<int64_t> FriendIds(const std::string& body) {
  std::vector<int64_t> ids;
  std::istringstream in(body);
  std::string token;
  // Tokens that WholeNumber rejects are skipped and do not count towards the limit; repeated ids
  // are kept.
  while (std::getline(in, token, ',') && ids.size() < MAX_FRIEND_IDS)
    if (auto id = WholeNumber(token)) ids.push_back(*id);
  return ids;
}

// Builds one XML element for each list named in "types". The order of the elements is that of the
// code below, whatever order the request uses.
WebAnswer RankLists(WebContext& c, const WebRequest& request) {
  // The commas at both ends let `asked` look for ",friends,", so a name matches only as a whole
  // entry, also when it is first or last.
  const std::string types = "," + Param(request, "types") + ",";
  // "all" wins over "prev" when both are 1, and without either the lists are those of the current
  // week.
  const Period period = Param(request, "all") == "1"    ? Period::ALL_TIME
                        : Param(request, "prev") == "1" ? Period::LAST_WEEK
                                                        : Period::WEEK;
  const std::string country = Param(request, "countryid");
  const auto uid = WholeNumber(Param(request, "userid"));
  // Null when the id is missing, unreadable or unknown. The lists are then made of the other
  // players alone.
  const Player* me = uid ? c.store.FindById(*uid) : nullptr;
  auto asked = [&types](const char* type) { return types.find("," + std::string(type) + ",") != std::string::npos; };

  std::string body;
  if (asked("division")) {
    std::vector<Ranked> division;
    for (size_t i = 0; i < RANK_DIVISION; ++i) division.push_back(FromRoster(RANK_PLAYERS[i], period));
    if (me) division.push_back(FromStore(*me, country, period));
    SortByXp(division);
    // A league outside 1 to 7 is drawn to the nearer end, so the 0 of an unplaced player is sent
    // as 1.
    const int league = me ? std::clamp(me->record.league, 1, 7) : 1;
    body += Element("DIVISION", {{"L", league}, {"UP", DIVISION_UP}, {"DOWN", DIVISION_DOWN}}, division);
  }
  if (asked("friends")) {
    // The friends the game server knows, those the client names, and the player, in no order.
    std::vector<Ranked> friends;
    for (size_t i = 0; i < RANK_FRIENDS; ++i) friends.push_back(FromRoster(RANK_PLAYERS[i], period));
    for (int64_t id : FriendIds(request.body)) {
      if (const RankPlayer* p = FindRankPlayer(id)) friends.push_back(FromRoster(*p, period));
      // The asking player is passed over here and added after the loop, with the country given in
      // the request instead of "fr".
      if (const Player* p = c.store.FindById(id); p && p != me) friends.push_back(FromStore(*p, "fr", period));
    }
    if (me) friends.push_back(FromStore(*me, country, period));
    body += Element("FRIENDS", {}, friends);
  }
  const std::vector<Ranked> everyone = Everyone(me, country, period);
  if (asked("personal")) {
    // This window is of all time even when the request asks for a week.
    const std::vector<Ranked> all = Everyone(me, country, Period::ALL_TIME);
    // Stays 0 without a known player, so the window then starts at the top and "FROM" is 100.
    size_t mine = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (me && all[i].id == me->id) mine = i;
    // Puts three lines above the player and moves the window back near the end so that it stays
    // full. With 20 ranked, index 10 gives first 7 and "FROM" 97; index 19 gives first 13 and
    // "FROM" 94; index 2 gives first 0 and "FROM" 98. The inner minimum keeps the unsigned
    // subtraction from wrapping when fewer than seven are ranked.
    const size_t first = std::min(mine > 3 ? mine - 3 : 0, all.size() - std::min(all.size(), PERSONAL_WINDOW));
    std::vector<Ranked> window(all.begin() + static_cast<long>(first),
                               all.begin() + static_cast<long>(std::min(all.size(), first + PERSONAL_WINDOW)));
    body += Element("ALLPERSONALRL",
                    {{"TOTAL", PERSONAL_TOTAL}, {"FROM", PERSONAL_RANK - static_cast<int64_t>(mine - first)}}, window);
  }
  if (asked("countries")) body += Element("COUNTRIES", {}, Countries(everyone), false);

  rt::XmlAttributes root{{"RLRESET", SecondsToWeeklyClose(c.clock.EpochMs())}};
  return WebAnswer{200, "text/xml", "<RANKLISTS " + root.Text() + ">" + body + "</RANKLISTS>"};
}

nlohmann::json WeeklyUsers(const WebRequest& request) {
  // Sorts pointers, as the roster itself is constant. Only roster players appear here; the asking
  // player is placed through "positions" in WeeklyList.
  std::vector<const RankPlayer*> best;
  for (const RankPlayer& p : RANK_PLAYERS) best.push_back(&p);
  std::stable_sort(best.begin(), best.end(), [](auto* a, auto* b) { return a->week_xp > b->week_xp; });
  size_t count = WEEKLY_USERS;
  // A positive number in the fault plan replaces the usual ten, up to the size of the roster.
  if (request.faults && request.faults->weekly_players > 0)
    count = std::min(best.size(), static_cast<size_t>(request.faults->weekly_players));
  nlohmann::json users = nlohmann::json::array();
  for (size_t i = 0; i < count && i < best.size(); ++i) {
    const RankPlayer& p = *best[i];
    // The id is sent as text, unlike the numbers beside it.
    users.push_back({{"userid", std::to_string(p.id)},
                     {"name", p.name},
                     {"totalxp", p.week_xp},
                     {"xplevel", p.level},
                     {"actleague", p.league}});
  }
  return users;
}

nlohmann::json WeeklyList(WebContext& c, const WebRequest& request, int64_t uid) {
  const Player* me = c.store.FindById(uid);
  const std::vector<Ranked> everyone = Everyone(me, "fr", Period::WEEK);
  const std::vector<Ranked> countries = Countries(everyone);
  nlohmann::json best = nlohmann::json::array();
  for (size_t i = 0; i < countries.size() && i < WEEKLY_COUNTRIES; ++i)
    best.push_back({{"countryid", countries[i].country}, {"name", countries[i].name}, {"totalxp", countries[i].xp}});
  nlohmann::json positions = nlohmann::json::object();
  // Ranks count from 1. Without a store entry for the player, "positions" has no "users" member at
  // all.
  for (size_t i = 0; i < everyone.size(); ++i)
    if (me && everyone[i].id == me->id) positions["users"] = {{"rownum", i + 1}, {"totalxp", everyone[i].xp}};
  for (size_t i = 0; i < countries.size(); ++i)
    if (countries[i].country == "fr") positions["countries"] = {{"rownum", i + 1}, {"totalxp", countries[i].xp}};
  return {{"users", WeeklyUsers(request)}, {"countries", best}, {"positions", positions}};
}

WebAnswer Weekly(WebContext& c, const WebRequest& request) {
  auto stoc = request.query.find("stoc");
  const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
  if (!uid) {
    c.log("web: client_weekly.php with a missing or wrong login token");
    return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  }
  // With exceptions turned off, a body that is not JSON gives a discarded value. That is no
  // object, so `cmd` stays empty and the request ends at ERROR_NOT_OFFERED.
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  const std::string cmd = body.is_object() ? body.value("cmd", "") : "";
  const int64_t close = SecondsToWeeklyClose(c.clock.EpochMs());
  if (cmd == "auto")
    return JsonAnswer(0, "", nlohmann::json{{"closetime", close}, {"users", WeeklyUsers(request)}}.dump());
  if (cmd == "list") return JsonAnswer(0, "", WeeklyList(c, request, *uid).dump());
  // Only logged; nothing is remembered, so later answers do not change.
  if (cmd == "seen") {
    c.log("web: the weekly challenge was seen by " + std::to_string(*uid));
    return JsonAnswer(0, "");
  }
  return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n'est pas disponible.");
}

}  // namespace

void AddRankQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add(std::string(RANK_QUERY_PATH), [&c](const WebRequest& request) {
    // Only "type" equal to "countries" leads to CountryRanking; any other value, or none, is
    // answered by RankLists.
    return Param(request, "type") == "countries" ? CountryRanking(c) : RankLists(c, request);
  });
  queries.Add("client_weekly.php", [&c](const WebRequest& request) { return Weekly(c, request); });
}

}  // namespace standin
