// The tags of the emulated match that the rules' messages become: the questions with their
// booster offers, the answer and tip results, and the game over with the division and the
// level change, in the form that the client's question and result readers take.
#include <array>

#include "matchtags/ResultTags.h"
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
  // Kept as text, since several of the numbers are too large for a 32-bit integer.
  const char* id;
  int totalxp;
  int gamecount;
  const char* country;
};
// Listed by falling experience, all below the client's own 2201, which DivisionTag writes first.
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

std::string Pair(int64_t a, int64_t b) { return std::to_string(a) + "," + std::to_string(b); }

// The client's total and game count appear twice, as attributes of the division and in its own
// member line. Change both together, or the tag contradicts itself.
std::string DivisionTag() {
  const std::string own = std::to_string(Sys::mydata.id);
  const RuzaTag division = RuzaTag("DIVISION")
                               .Attr("USERID", own)
                               .Attr("TOTALXP", "2201")
                               .Attr("GAMECOUNT", "4")
                               .Attr("LEAGUE", "7")
                               .Attr("DIVISION", "5")
                               .Attr("CLOSETIME", "1418860800")
                               .Attr("UPCOUNT", "10")
                               .Attr("DOWNCOUNT", "0");
  const auto member = [](const std::string& id, int64_t xp, int64_t games, const char* country) {
    return RuzaTag("MEMBER")
        .Attr("USERID", id)
        .Attr("TOTALXP", xp)
        .Attr("GAMECOUNT", games)
        .Attr("COUNTRY", country)
        .Text();
  };
  std::string text;
  text += member(own, 2201, 4, "--");
  for (const Member& m : DIVISION_MEMBERS) text += member(m.id, m.totalxp, m.gamecount, m.country);
  return division.Around(text);
}

// All experience figures come from `over`, not from the player's record. The tag is therefore the
// same whether TakeGameOver has already updated that record, as in Quit, or does so afterwards, as
// in Flush.
std::string GameOverTag(const rules::GameOverResult& over) {
  std::string placings;
  // The seats are written without separators: placings 2, 1, 3 become "213".
  for (int seat : over.placings) placings += std::to_string(seat);
  const rules::ExperienceGain& gain = over.gain;
  RuzaTag tag("GAMEOVER");
  // The order inside each list is fixed by position. With 950 points before, a gain of 100 and
  // level 11 reached, `XP` reads "950,100,11,1", the last number telling that the level changed.
  // The same gain makes `RL` "7894,7994,3149".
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
  if (Util::StringVal(Config::semuparams["TESTMODE"]) == "MTGAME") {
    const RuzaMinitour& tour = Ruza::minitour;
    tag.Attr("MINITOUR", "1")
        .Attr("MTROUND", tour.currentround())
        .Attr("MTSTATE", tour.state())
        .Attr("MTREMAINING", tour.remaining_ms())
        .Attr("MTPLAYING", tour.currentlyplaying());
    // The tour is over for the client after round 3 or after any place but the first; a win in an
    // earlier round leaves the attribute out.
    if (tour.currentround() == 3 || over.place > 1) tag.Attr("MTFINISHED", "1");
  }
  return tag.Text();
}
}  // namespace

// The result is either a price or one of the negative marks. Use is tested before gold, so a spent
// booster shows -2 even to a player who could not pay. With 1999 gold the offer is -3, with 2000
// it is the price; a missing player record counts as no gold.
std::string RuzaMatch::BoosterOffer(bool used) const {
  if (used) return std::to_string(BOOSTER_USED);
  const int64_t gold = Ruza::mydata ? Ruza::mydata->golds : 0;
  return std::to_string(gold < BOOSTER_PRICE ? BOOSTER_UNAFFORDABLE : BOOSTER_PRICE);
}

std::string RuzaMatch::QuestionTag(const rules::ShownQuestion& q) const {
  const int own = Ruza::OwnSeat();
  // A booster counts as used if either the question's mask or the seat's record says so. The mask
  // counts seats from 0 and `players` from 1, hence the two indices. Without an own seat nothing
  // counts as used.
  const int used =
      own ? q.used_boosters[static_cast<size_t>(own - 1)] | Ruza::players[static_cast<size_t>(own)]->usedhelps : 0;
  // Each booster is one bit of the mask, so a single test decides its offer.
  const auto offer = [&](rules::Booster b) { return BoosterOffer((used & static_cast<int>(b)) != 0); };
  // The two kinds of question differ in their boosters as well as their tag: a tip offers AVERAGE
  // and RANGE, a multiple-choice question HALF and ANSWERS.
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
  // Options are numbered from 1, so position 0 becomes `OP1`.
  for (size_t i = 0; i < q.options.size(); ++i) tag.Attr("OP" + std::to_string(i + 1), q.options[i]);
  if (q.icon) tag.Attr("ICON_URL", questions::NEUTRAL_PICTURE).Attr("COLOR_CODE", ICON_COLOR);
  return tag.Attr("HELP", "{HALF:" + offer(rules::Booster::HALF) + ",ANSWERS:" + offer(rules::Booster::ANSWERS) + "}")
      .Text();
}

// Each part is optional and written independently, in this fixed order. A message without results
// gives an empty text, which also clears what TakeResults held before.
std::string RuzaMatch::ResultTags(const rules::Results& results) const {
  std::string tags;
  if (results.answer) tags += matchtags::ResultTags::AnswerResult(*results.answer);
  if (results.tip_info) tags += matchtags::ResultTags::TipInfo(*results.tip_info);
  if (results.tip_result) tags += matchtags::ResultTags::TipResult(*results.tip_result);
  if (results.game_over) tags += GameOverTags(*results.game_over);
  return tags;
}

// Serves both a match played to its end, through ResultTags, and one broken off, through Quit. It
// only builds text; storing the new points and level is left to TakeGameOver.
std::string RuzaMatch::GameOverTags(const rules::GameOverResult& over) {
  std::string tags = GameOverTag(over) + DivisionTag();
  if (over.level_changed) tags += matchtags::ResultTags::LevelChange(over.new_level);
  return tags;
}

}  // namespace syscode
