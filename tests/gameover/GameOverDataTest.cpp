// The records of a result: from the match's tag and player records, from a broken series on the
// village screen, and as they stand with the series saved.
#include "gameover/GameOverData.h"

#include "gameover/GameOver.h"

#include <gtest/gtest.h>

#include "syscode/lang/Lang.h"
#include "syscode/state/MyData.h"
#include "syscode/util/Util.h"

namespace gameover {
namespace {

rt::Value Player(int64_t id, const char* name, double level, double points) {
  return rt::Value::MakeRecord({{"id", id}, {"name", name}, {"xplevel", level}, {"points", points}});
}

// The null at index 0 lets a seat number index the list directly. The default points add up to
// 4000, which gives the seats shares of 0.5, 0.3 and 0.2.
rt::Value MatchProp(rt::Value tag, double p1 = 2000, double p2 = 1200, double p3 = 800) {
  return rt::Value::MakeRecord(
      {{"type", "GAME"},
       {"iam", 1},
       {"myopp1", 2},
       {"myopp2", 3},
       {"players", rt::Value::MakeList({nullptr, Player(7, "Camille", 20, p1), Player(8, "Yanis", 30, p2),
                                        Player(-103, "Robot", 10, p3)})},
       {"tag", std::move(tag)}});
}

TEST(GameOverDataTest, AMatchResultReadsTheTagAndSharesTheScores) {
  syscode::MyData me;
  me.lastplaces = {1, 2};
  me.curcwins = 2;
  const rt::Value tag = rt::Value::MakeRecord({{"XPPL", "1,300"},
                                               {"XPPP", "50,150"},
                                               {"XPOPP", "20,60"},
                                               {"XPCW", "9,40"},
                                               {"XP", "900,350,9,0"},
                                               {"PLACINGS", "132"},
                                               {"ANSWERS", "6,4"},
                                               {"VEPTIPS", "2,130"}});
  // The pairs in the tag are split at the comma: XPPL "1,300" is place 1 with a base of 300, and
  // the second number of XPPP is the 150 points for the score share, which equals 0.5 of 300.
  const GameOverRecord r = GameOverData::FromMatch(MatchProp(tag), me);
  EXPECT_EQ(r.place, 1);
  EXPECT_DOUBLE_EQ(r.basexp, 300);
  EXPECT_DOUBLE_EQ(r.pppxp, 150);
  EXPECT_DOUBLE_EQ(r.xpcw, 40);
  // The gain is the second number of XP as the tag states it, not a sum of the parts, which would
  // be 300 + 150 + 60 + 40 = 550.
  EXPECT_EQ(r.xp, "350");
  EXPECT_EQ(r.XpGain(), 350);
  EXPECT_DOUBLE_EQ(r.allylevel, 0) << "no ALLY: no clan bonus";
  EXPECT_DOUBLE_EQ(r.allyxp, 0);
  // Indexed by seat, with index 0 unused. PLACINGS "132" puts seat 1 first, seat 3 second and seat
  // 2 third.
  EXPECT_EQ(r.placings, (std::array<int, 4>{0, 1, 3, 2}));
  EXPECT_EQ(r.opp[0].place, 3);
  // An opponent's numbers are computed, since the tag has none for them. Third place has a base of
  // 100, and a share of 1200 / 4000 = 0.3 makes 30 of it.
  EXPECT_DOUBLE_EQ(r.opp[0].basexp, 100);
  EXPECT_DOUBLE_EQ(r.opp[0].ppp, 0.3);
  EXPECT_DOUBLE_EQ(r.opp[0].pppxp, 30);
  EXPECT_EQ(r.opp[1].place, 2);
  // Second place has a base of 200, and the share of 800 / 4000 = 0.2 makes 40.
  EXPECT_DOUBLE_EQ(r.opp[1].pppxp, 40);
  EXPECT_NEAR(r.pointpercent, 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(r.points, 2000);
  EXPECT_DOUBLE_EQ(r.answercount, 6);
  EXPECT_DOUBLE_EQ(r.tipveptotal, 130);
  EXPECT_EQ(r.lastplaces, me.lastplaces);
}

TEST(GameOverDataTest, AMatchLeftEarlyHasNoSharesInsteadOfADivisionByZero) {
  // With no points at all the sum of the scores is 0, so a plain quotient would be 0 / 0 and NaN
  // would spread into every value built on it.
  const GameOverRecord r =
      GameOverData::FromMatch(MatchProp(rt::Value::MakeRecord({{"XPPL", "3,100"}}), 0, 0, 0), syscode::MyData());
  for (const GameOverOpponent& o : r.opp) {
    EXPECT_DOUBLE_EQ(o.ppp, 0);
    EXPECT_DOUBLE_EQ(o.pppxp, 0);
  }
  EXPECT_DOUBLE_EQ(r.pointpercent, 0);
  // Unreadable numbers count as 0. Neither 9 nor the letter is a seat, and placings has only the
  // indices 0 to 3, so such a digit must not be used as an index.
  const GameOverRecord damaged = GameOverData::FromMatch(
      MatchProp(rt::Value::MakeRecord({{"XPPL", "x,y"}, {"PLACINGS", "9a"}})), syscode::MyData());
  EXPECT_EQ(damaged.place, 0);
  EXPECT_EQ(damaged.placings, (std::array<int, 4>{0, 0, 0, 0})) << "seats outside 1 to 3 take no place";
}

TEST(GameOverDataTest, AVillageRecordComputesTheBonusesAndNamesRobots) {
  // With no wording loaded, a text lookup gives its key in brackets, so the robot's name below
  // shows which key was asked for.
  syscode::Lang::Reset();
  const rt::Value tag = rt::Value::MakeRecord({{"PLACE", 2},
                                               {"PPP", 0.25},
                                               {"OPPLEVEL", 30},
                                               {"XPCW", "0,0"},
                                               {"XPCW2", "3,150"},
                                               {"ALLYLEVEL", 10},
                                               {"IAM", 2},
                                               {"OPP1", 1},
                                               {"OPP2", 3},
                                               {"OPP1USERID", 55},
                                               {"OPP1PLACE", 1},
                                               {"OPP2USERID", 0},
                                               {"OPP2PLACE", 3},
                                               {"GAMEID", 13},
                                               {"XPPOINTS", 456}});
  const GameOverRecord r =
      GameOverData::FromVillage(rt::Value::MakeRecord({{"type", "VILLAGE"}, {"tag", tag}}), syscode::MyData());
  // Place 2 gives a base of 200, of which the PPP of 0.25 makes 50. The opponents' level of 30
  // counts twice for this place, which makes 60.
  EXPECT_DOUBLE_EQ(r.basexp, 200);
  EXPECT_DOUBLE_EQ(r.pppxp, 50);
  EXPECT_DOUBLE_EQ(r.opplevelxp, 60);
  EXPECT_DOUBLE_EQ(r.curcwins2, 3);
  // The parts 200 + 50 + 60 + 0 + 150 make 460, and 46 is ten percent of that, in line with the
  // ALLYLEVEL of 10.
  EXPECT_DOUBLE_EQ(r.allyxp, 46);
  // A user id of 0 marks a robot. It gets a negative id instead, and the 8 in that id is also the
  // number in the key of its name.
  EXPECT_EQ(r.opp[1].userid, -108);
  EXPECT_EQ(r.opp[1].name, "(\"bot_fake_name_8\")");
  EXPECT_EQ(r.opp[0].userid, 55);
  // Here each seat comes with its own place: IAM 2 takes PLACE 2, OPP1 takes 1 and OPP2 takes 3.
  EXPECT_EQ(r.placings, (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(r.xp, "456");
}

TEST(GameOverDataTest, TheSaveRecordPutsThePlayerFirstWithTheSeriesContinued) {
  syscode::MyData me;
  me.lastplaces = {2, 1, 1};
  me.prevcwins = 4;
  me.prevcwins2 = 6;
  // The first number of CALC becomes xp, the third the score share, the fourth the opponents'
  // level and the last the clan bonus.
  const rt::Value broken = rt::Value::MakeRecord({{"CALC", "800,300,120,25,90,60,10,67"}});
  const GameOverRecord r =
      GameOverData::SaveRecord(MatchProp(rt::Value::MakeRecord({{"XPPL", "2,200"}, {"PLACINGS", "213"}})), broken, me);
  // The tag says place 2 with a base of 200, but the saved series counts as a win, so the record
  // has to show place 1 and its base of 300.
  EXPECT_EQ(r.place, 1);
  EXPECT_DOUBLE_EQ(r.basexp, 300);
  EXPECT_DOUBLE_EQ(r.pppxp, 120);
  // Only the newest entry, the first, is replaced; the older places stay. Both win series go on
  // from their previous lengths, 4 to 5 and 6 to 7.
  EXPECT_EQ(r.lastplaces, (std::vector<int>{9, 1, 1}));
  EXPECT_DOUBLE_EQ(r.curcwins, 5);
  EXPECT_DOUBLE_EQ(r.curcwins2, 7);
  EXPECT_EQ(r.placings, (std::array<int, 4>{0, 1, 2, 3}));
  // The opponents are placeholders without scores, both at the level from CALC. For first place
  // that level counts three times: 25 * 3 = 75.
  for (const GameOverOpponent& o : r.opp) {
    EXPECT_EQ(o.name, "X");
    EXPECT_DOUBLE_EQ(o.points, 0);
    EXPECT_DOUBLE_EQ(o.xplevel, 25);
  }
  EXPECT_DOUBLE_EQ(r.opplevelxp, 75);
  EXPECT_DOUBLE_EQ(r.allyxp, 67);
  EXPECT_EQ(r.xp, "800");
}

}  // namespace
}  // namespace gameover

namespace gameover {
namespace {

using syscode::Util;

TEST(GameOverClanTest, TheClanAnswerIsTakenOnItsErrorZeroAndDroppedOnAnyOther) {
  const rt::Value clan = rt::Value::MakeRecord({{"alliance", rt::Value::MakeRecord({{"id", 3}, {"shield", 517}})}});
  struct Case {
    rt::Value answer;
    bool taken;
  };
  // A missing error reads as 0. The refused answers come after the accepted ones on purpose of
  // order: clanprop is static, so they pass only if the shield left by an earlier answer is gone,
  // even when the answer brings data of its own.
  const Case cases[] = {
      {rt::Value::MakeRecord({{"error", 0}, {"errormsg", ""}, {"data", clan}}), true},
      {rt::Value::MakeRecord({{"data", clan}}), true},
      {rt::Value::MakeRecord({{"error", 602}, {"errormsg", "JsQuery.AsyncQuery: timeout reached."}}), false},
      {rt::Value::MakeRecord({{"error", 5}, {"errormsg", "non"}, {"data", clan}}), false},
  };
  for (const Case& c : cases) {
    GameOver::SetMyClanProperties(c.answer);
    EXPECT_EQ(Util::NumberVal(GameOver::clanprop["alliance"]["shield"]) == 517, c.taken) << c.answer.ToJson();
  }
}

}  // namespace
}  // namespace gameover
