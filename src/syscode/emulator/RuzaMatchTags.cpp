// The tags of the emulated match that the rules' messages become: the questions with their
// booster offers, the answer and tip results, and the game over with the division and the
// level change, in the form that the client's question and result readers take.
#include <array>
#include <cstdio>

#include "questions/Question.h"
#include "syscode/config/Config.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/emulator/RuzaMatch.h"
#include "syscode/emulator/RuzaTag.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr const char* ICON_COLOR = "F3C5C3";
constexpr const char* ALLOW_MARK = "1";

// The game over's canned statistics and ranking.
constexpr const char* STAT_ANSWERS = "6,4";
constexpr const char* STAT_TIPS = "5,2";
constexpr const char* STAT_VEPTIPS = "4,200";
constexpr int64_t RANKING_BEFORE = 7894;
constexpr int64_t RANKING_PLAYERS = 3149;

// The canned division: its heading, the client's own line, and sixteen other members.
struct Member {
  const char* id;
  int totalxp;
  int gamecount;
  const char* country;
};
constexpr std::array<Member, 16> DIVISION_MEMBERS = {{
    {"48213377", 816, 3, "fr"},
    {"913370245", 790, 3, "be"},
    {"2284619075", 751, 2, "ch"},
    {"30117652", 702, 3, "--"},
    {"77341209986", 688, 2, "ca"},
    {"120045871", 655, 2, "fr"},
    {"5532901147", 621, 3, "lu"},
    {"64418023", 590, 2, "ma"},
    {"808812345670", 566, 2, "sn"},
    {"31200987", 540, 1, "--"},
    {"4417009283", 511, 2, "fr"},
    {"99031245", 472, 1, "tn"},
    {"1203344556677", 430, 1, "be"},
    {"700812093", 401, 1, "ch"},
    {"86600124", 366, 1, "fr"},
    {"223344556677889", 333, 1, "dz"},
}};

/// The level-up messages by the level reached; the others announce a gold gift.
constexpr std::array<const char*, 21> LEVEL_TEXTS = {"",
                                                     "FIRSTGAME",
                                                     "HELP_SELHALF",
                                                     "HELP_TIPRANG",
                                                     "HELP_AIRBORNE",
                                                     "UPGRADE_SELHALF",
                                                     "HELP_SELANSW",
                                                     "HELP_SUBJECT",
                                                     "HELP_FORTRESS",
                                                     "HELP_TIPAVER",
                                                     "CREATESEPROOM",
                                                     "NOLOSS_SERIES",
                                                     "BADGES",
                                                     "WIN_SERIES",
                                                     "TRYCHAT",
                                                     "NOLOSS_SERIES2",
                                                     "DOUBLEGOLDBUY",
                                                     "WIN_SERIES2",
                                                     "",
                                                     "WIN_SERIES3",
                                                     "LOBBY"};
constexpr const char* LEVEL_GENERAL = "GENERAL";
constexpr const char* LEVEL_GIFT_GOLDS = "2000";

std::string Pair(int64_t a, int64_t b) { return std::to_string(a) + "," + std::to_string(b); }

/// Milliseconds as seconds with no trailing zeros: 4100 is "4.1", 7000 is "7".
std::string Seconds(int64_t ms) {
  std::string text = std::to_string(ms / 1000);
  const int64_t part = ms % 1000;
  if (part == 0) return text;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(part));
  std::string fraction = digits;
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

std::string AnswerResultTag(const rules::AnswerResult& result) {
  RuzaTag tag("ANSWERRESULT");
  for (int seat = 1; seat <= rules::SEATS; ++seat) {
    const int answer = result.answers[static_cast<size_t>(seat - 1)];
    if (answer >= 0) tag.Attr("PLAYER" + std::to_string(seat), answer);
  }
  return tag.Attr("GOOD", result.good).Text();
}

std::string TipInfoTag(const rules::TipInfo& info) {
  std::string order;
  for (int seat : info.order) order += std::to_string(seat);
  RuzaTag tag("TIPINFO");
  tag.Attr("TIMEORDER", order);
  for (int seat : info.order) {
    if (seat < 1 || seat > rules::SEATS) continue;
    const size_t i = static_cast<size_t>(seat - 1);
    const std::string n = std::to_string(seat);
    tag.Attr("T" + n, Seconds(info.ms[i]));
    if (!info.with_values) continue;
    tag.Attr("V" + n, info.values[i]).Attr("A" + n, info.accuracy[i]);
  }
  return tag.Text();
}

std::string TipResultTag(const rules::TipResult& result) {
  return RuzaTag("TIPRESULT")
      .Attr("WINNER", result.winner)
      .Attr("SECOND", result.second)
      .Attr("GOOD", result.good)
      .Text();
}

std::string DivisionTag() {
  const std::string own = std::to_string(Sys::mydata.id);
  std::string text = RuzaTag("DIVISION")
                         .Attr("USERID", own)
                         .Attr("TOTALXP", "2201")
                         .Attr("GAMECOUNT", "4")
                         .Attr("LEAGUE", "7")
                         .Attr("DIVISION", "5")
                         .Attr("CLOSETIME", "1418860800")
                         .Attr("UPCOUNT", "10")
                         .Attr("DOWNCOUNT", "0")
                         .Text();
  text.erase(text.size() - 3);  // the members go inside
  text += ">";
  const auto member = [](const std::string& id, int64_t xp, int64_t games, const char* country) {
    return RuzaTag("MEMBER")
        .Attr("USERID", id)
        .Attr("TOTALXP", xp)
        .Attr("GAMECOUNT", games)
        .Attr("COUNTRY", country)
        .Text();
  };
  text += member(own, 2201, 4, "--");
  for (const Member& m : DIVISION_MEMBERS) text += member(m.id, m.totalxp, m.gamecount, m.country);
  return text + "</DIVISION>";
}

std::string LevelChangeTag(int level) {
  const bool named =
      level >= 1 && level < static_cast<int>(LEVEL_TEXTS.size()) && *LEVEL_TEXTS[static_cast<size_t>(level)];
  RuzaTag tag("LEVELCHANGE");
  if (named) return tag.Attr("TXTID", LEVEL_TEXTS[static_cast<size_t>(level)]).Text();
  return tag.Attr("TXTID", LEVEL_GENERAL).Attr("GOLDS", LEVEL_GIFT_GOLDS).Text();
}

std::string GameOverTag(const rules::GameOverResult& over) {
  std::string placings;
  for (int seat : over.placings) placings += std::to_string(seat);
  const rules::ExperienceGain& gain = over.gain;
  RuzaTag tag("GAMEOVER");
  tag.Attr("PLACINGS", placings)
      .Attr("ROOMID", "1")
      .Attr("XP", Pair(over.old_xp, gain.total) + "," + Pair(over.new_level, over.level_changed ? 1 : 0))
      .Attr("XPPL", Pair(over.place, gain.base))
      .Attr("XPPP", Pair(gain.share_percent, gain.share_bonus))
      .Attr("XPOPP", Pair(gain.opponents_level, gain.level_bonus))
      .Attr("XPCW", Pair(gain.series_count, gain.series_bonus))
      .Attr("XPCW2", Pair(gain.second_series_count, gain.second_series_bonus))
      .Attr("ANSWERS", STAT_ANSWERS)
      .Attr("TIPS", STAT_TIPS)
      .Attr("VEPTIPS", STAT_VEPTIPS)
      .Attr("GOLDS", Ruza::mydata ? Ruza::mydata->golds : 0)
      .Attr("RL", Pair(RANKING_BEFORE, RANKING_BEFORE + gain.total) + "," + std::to_string(RANKING_PLAYERS));
  if (Util::StringVal(Config::semuparams["TESTMODE"]) == "MTGAME") tag.Attr("MINITOUR", "1");
  return tag.Text();
}
}  // namespace

std::string RuzaMatch::BoosterOffer(bool used) const {
  if (used) return std::to_string(BOOSTER_USED);
  const int64_t gold = Ruza::mydata ? Ruza::mydata->golds : 0;
  return std::to_string(gold < BOOSTER_PRICE ? BOOSTER_UNAFFORDABLE : BOOSTER_PRICE);
}

std::string RuzaMatch::QuestionTag(const rules::ShownQuestion& q) const {
  const int own = Ruza::OwnSeat();
  const int used =
      own ? q.used_boosters[static_cast<size_t>(own - 1)] | Ruza::players[static_cast<size_t>(own)]->usedhelps : 0;
  const auto offer = [&](rules::Booster b) { return BoosterOffer((used & static_cast<int>(b)) != 0); };
  if (q.tip) {
    return RuzaTag("TIPQUESTION")
        .Attr("QUESTION", q.text)
        .Attr("ALLOWMARK", ALLOW_MARK)
        .Attr("THEME", q.subject)
        .Attr("HELP", "{AVERAGE:" + offer(rules::Booster::AVERAGE) + ",RANGE:" + offer(rules::Booster::RANGE) + "}")
        .Text();
  }
  RuzaTag tag("QUESTION");
  tag.Attr("QUESTION", q.text).Attr("ALLOWMARK", ALLOW_MARK).Attr("THEME", q.subject);
  for (size_t i = 0; i < q.options.size(); ++i) tag.Attr("OP" + std::to_string(i + 1), q.options[i]);
  if (q.icon) tag.Attr("ICON_URL", questions::NEUTRAL_PICTURE).Attr("COLOR_CODE", ICON_COLOR);
  return tag.Attr("HELP", "{HALF:" + offer(rules::Booster::HALF) + ",ANSWERS:" + offer(rules::Booster::ANSWERS) + "}")
      .Text();
}

std::string RuzaMatch::ResultTags(const rules::Results& results) const {
  std::string tags;
  if (results.answer) tags += AnswerResultTag(*results.answer);
  if (results.tip_info) tags += TipInfoTag(*results.tip_info);
  if (results.tip_result) tags += TipResultTag(*results.tip_result);
  if (results.game_over) {
    tags += GameOverTag(*results.game_over) + DivisionTag();
    if (results.game_over->level_changed) tags += LevelChangeTag(results.game_over->new_level);
  }
  return tags;
}

}  // namespace syscode
