// The arithmetic of the tip evaluation and of the answer marks, without a display: the server's
// records read tolerantly, the arrows' distances, the target's bull's-eye and rings, the boxes'
// texts, and the faces and time-out answers of the multiple-choice window.
#include <gtest/gtest.h>

#include "velmora/questions/AnswerMarks.h"
#include "velmora/questions/TipEntry.h"
#include "velmora/questions/TipScoring.h"

namespace velmora {
namespace {

// Checks the tip arithmetic and the answer marks on hand-made records, with no window or sequencer
// involved. A Scene runs the whole scoring chain in its constructor, from the info and result
// records through arrow distances and separated times to the bull and the rings, so a test builds
// one and reads the outcome. The steps share the scoring object and the arrows, and the target is
// planned from distances already calculated, so their order matters. The last three tests call
// static functions and need no Scene.
rt::Value Record(std::initializer_list<std::pair<std::string, rt::Value>> attributes) {
  return rt::Value::MakeRecord(attributes);
}

/// Three players: box n holds seat n; the arrows keep their authored angles.
struct Scene {
  TipScoring scoring;
  // Maps a seat to its box, and boxseat maps back. Index 0 is a filler, so seats and boxes count
  // from 1.
  std::array<int, 4> box{0, 1, 2, 3};
  std::array<int, 4> boxseat{0, 1, 2, 3};
  std::array<ArrowPath, 4> arrows{};
  BullsEye bull;
  std::vector<TargetRing> rings;

  // The player is seat 1. The players count reaches PlanTarget alone, so a two-player scene can
  // differ in its rings but not in its arrows' distances.
  Scene(const rt::Value& info, const rt::Value& result, int players = 3) {
    arrows[1].angle = -35;
    arrows[2].angle = -90;
    arrows[3].angle = -145;
    scoring.ReadTipInfo(info, 1, -1);
    scoring.ReadTipResult(result);
    scoring.CalculateArrows(box, arrows);
    scoring.SeparateEqualTimes();
    scoring.PlanTarget(box, boxseat, arrows, players, 1, bull, rings);
  }
  double Distance(int seat) const { return arrows[static_cast<size_t>(box[static_cast<size_t>(seat)])].distance; }
};

TEST(TipScoringTest, ArrowsLandByAccuracyAndNeverCloserThanABetterOne) {
  // Exact winner, second at accuracy 100 but not exact, third farther with the same accuracy.
  Scene s(Record({{"TIMEORDER", "123"},
                  {"V1", "100"},
                  {"A1", "100"},
                  {"V2", "101"},
                  {"A2", "100"},
                  {"V3", "105"},
                  {"A3", "100"}}),
          Record({{"GOOD", "100"}, {"WINNER", "1"}, {"SECOND", "2"}}));
  EXPECT_EQ(s.Distance(1), TipScoring::EXACT_DISTANCE);
  EXPECT_EQ(s.Distance(2), 30);
  EXPECT_EQ(s.Distance(3), 45);  // strictly farther: 15 more
  Scene worst(Record({{"TIMEORDER", "21"}, {"V1", "5"}, {"A1", "0"}, {"V2", "9"}, {"A2", "50"}}),
              Record({{"GOOD", "10"}, {"WINNER", "2"}}), 2);
  // The distance grows by 1.62 for each point of accuracy lost, from 30 at accuracy 100: 30 + 50 *
  // 1.62 = 111, and 30 + 100 * 1.62 = 192.
  EXPECT_EQ(worst.Distance(2), 111);
  EXPECT_EQ(worst.Distance(1), 192);
  const auto [x, y] = TipScoring::PolarCoords(-90, 100);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 100, 1e-9);  // an arrow pointing up comes from below
}

TEST(TipScoringTest, TheTargetMarksThePlacesThatCount) {
  struct Case {
    const char* name;
    rt::Value info, result;
    int players;
    int frame;
    size_t rings;
  };
  const rt::Value none = Record(
      {{"TIMEORDER", "123"}, {"V1", "90"}, {"A1", "80"}, {"V2", "80"}, {"A2", "60"}, {"V3", "70"}, {"A3", "40"}});
  const rt::Value twobulls = Record({{"TIMEORDER", "231"},
                                     {"V1", "50"},
                                     {"A1", "10"},
                                     {"V2", "100"},
                                     {"A2", "100"},
                                     {"V3", "100"},
                                     {"A3", "100"},
                                     {"T2", "3"},
                                     {"T3", "3"}});
  // The first two cases differ in the player count alone: with three players two places count and
  // get a ring, with two players one does. In the last case seats 2 and 3 are both exact, so they
  // share the bull and leave nothing to ring.
  for (const Case& c :
       {Case{"no bull, three players", none, Record({{"GOOD", "100"}, {"WINNER", "1"}, {"SECOND", "2"}}), 3, 6, 2},
        Case{"no bull, two players", none, Record({{"GOOD", "100"}, {"WINNER", "1"}, {"SECOND", "2"}}), 2, 6, 1},
        Case{"two opponents' bulls", twobulls, Record({{"GOOD", "100"}, {"WINNER", "2"}, {"SECOND", "3"}}), 3, 5, 0}}) {
    Scene s(c.info, c.result, c.players);
    EXPECT_EQ(s.bull.frame, c.frame) << c.name;
    EXPECT_EQ(s.rings.size(), c.rings) << c.name;
  }
  Scene s(none, Record({{"GOOD", "100"}, {"WINNER", "1"}, {"SECOND", "2"}}));
  EXPECT_EQ(s.rings[0].linewidth, 3);
  EXPECT_EQ(s.rings[1].linewidth, 1.25);
  Scene bulls(twobulls, Record({{"GOOD", "100"}, {"WINNER", "2"}, {"SECOND", "3"}}));
  EXPECT_EQ(bulls.bull.top, 2);
  EXPECT_EQ(bulls.bull.bottom, 3);
  // Seats 2 and 3 both took 3 seconds; seat 2 comes first in "231", so 0.01 is taken off its time.
  EXPECT_EQ(bulls.scoring.playertips[2].time, "2.99");  // equal tips keep the ranking's order
}

// Tips of 90 and 110 both miss 100 by 10, a real tie, so the arrows stay at one distance. The tips
// 101 and 105 of the first test shared an accuracy but not a difference, and were pushed apart.
TEST(TipScoringTest, EqualDistancesShareOneRing) {
  Scene s(Record({{"TIMEORDER", "123"},
                  {"V1", "100"},
                  {"A1", "100"},
                  {"V2", "90"},
                  {"A2", "50"},
                  {"V3", "110"},
                  {"A3", "50"}}),
          Record({{"GOOD", "100"}, {"WINNER", "1"}, {"SECOND", "2"}}));
  EXPECT_EQ(s.bull.frame, 1);
  ASSERT_EQ(s.rings.size(), 1u);
  EXPECT_EQ(s.rings[0].seats, (std::vector<int>{2, 3}));
}

TEST(TipScoringTest, BoxesSayTheTipItsTimeAndItsDifference) {
  Scene s(
      Record(
          {{"TIMEORDER", "123"}, {"V1", "112"}, {"T1", "4.567"}, {"V2", "100"}, {"T2", "2.10"}, {"V3", "-1000000000"}}),
      Record({{"GOOD", "100"}, {"WINNER", "2"}, {"SECOND", "1"}}));
  // 112 - 100 gives "+12", and 4.567 is rounded to two decimals. An exact tip has a space where
  // the sign would be, and "2.10" loses its trailing zero.
  EXPECT_EQ(s.scoring.BoxText(1).value, "112");
  EXPECT_EQ(s.scoring.BoxText(1).diff, "+12");
  EXPECT_EQ(s.scoring.BoxText(1).time, "4.57");
  EXPECT_EQ(s.scoring.BoxText(2).diff, " 0");
  EXPECT_EQ(s.scoring.BoxText(2).time, "2.1");
  EXPECT_EQ(s.scoring.BoxText(3).value, "-");
  EXPECT_EQ(s.scoring.BoxText(3).time, "");
  EXPECT_FALSE(s.scoring.BoxText(3).captions);
}

TEST(TipScoringTest, DamagedRecordsNeverNameAPlaceOutsideTheSeats) {
  Scene s(Record({{"TIMEORDER", "9x2 2 1"}, {"V1", "abc"}, {"V2", "7"}, {"A2", "500"}}),
          Record({{"GOOD", "7"}, {"WINNER", "8"}, {"SECOND", "-3"}}));
  // Of "9x2 2 1" the 9 is no seat, the x and the spaces are no digits, and the second 2 is a
  // repeat, which leaves 2 and 1. An accuracy of 500 is capped at 100.
  EXPECT_EQ(s.scoring.tiptimeorder, (std::vector<int>{2, 1}));
  EXPECT_EQ(s.scoring.winner, 2);  // a winner who did not answer: the first who did
  EXPECT_EQ(s.scoring.second, 1);
  EXPECT_EQ(s.scoring.playertips[2].accuracy, 100);
  Scene nothing{rt::Value(), rt::Value()};
  EXPECT_TRUE(nothing.scoring.tipwinorder.empty());
  EXPECT_EQ(nothing.bull.frame, 6);
}

TEST(TipScoringTest, FanfaresAndSoldiersFollowThePlaces) {
  EXPECT_EQ(TipScoring::Fanfare(3, 1, 1, 2, 0, 0), "fanfare_win");
  EXPECT_EQ(TipScoring::Fanfare(3, 2, 1, 2, 0, 0), "fanfare_draw");
  EXPECT_EQ(TipScoring::Fanfare(3, 3, 1, 2, 0, 0), "fanfare_lose");
  // In a duel of seats 1 and 3, coming second is a loss, though seat 2 got the draw as second
  // above. Here seat 2 is outside the duel and gets the draw.
  EXPECT_EQ(TipScoring::Fanfare(4, 3, 1, 3, 1, 3), "fanfare_lose");
  EXPECT_EQ(TipScoring::Fanfare(4, 2, 1, 3, 1, 3), "fanfare_draw");
  EXPECT_EQ(TipScoring::SoldierCount(0, 20, 5), 1);
  EXPECT_EQ(TipScoring::SoldierCount(1, 20, 6), 2);
  EXPECT_EQ(TipScoring::SoldierCount(1, 20, 2), 3);
}

TEST(TipScoringTest, TheTipTextIsTheFirstRunOfNineDigits) {
  struct Case {
    const char* typed;
    const char* tip;
  };
  // The run ends at the first character that is no digit, so the 3 of "ab12c3" is dropped. Leading
  // zeros stay in the text and vanish only in the number.
  for (const Case& c : {Case{"007", "007"}, Case{"", ""}, Case{"ab12c3", "12"}, Case{"12345678901", "123456789"}})
    EXPECT_EQ(TipEntry::TipText(c.typed), c.tip) << c.typed;
  EXPECT_EQ(TipEntry::TipNumber("007"), 7);
}

TEST(AnswerMarksTest, FacesFollowTheChoosersAndBoostersLeaveAnAnswer) {
  const std::array<int, 4> answers{0, 2, 4, 2};
  EXPECT_EQ(AnswerMarks::FrameFor(AnswerMarks::ChoosersOf(answers, 2)), 6);  // "13"
  EXPECT_EQ(AnswerMarks::FrameFor(AnswerMarks::ChoosersOf(answers, 4)), 3);  // "2"
  EXPECT_EQ(AnswerMarks::FrameFor(AnswerMarks::ChoosersOf(answers, 1)), 0);
  // The chooser sets read as bits, seat 1 being 1, seat 2 being 2 and seat 3 being 4. The frame is
  // not the set plus one: 4 gives frame 4, while 5, seats 1 and 3, gives frame 6.
  EXPECT_EQ(AnswerMarks::FrameFor(7), 8);
  EXPECT_EQ(AnswerMarks::FrameFor(4), 4);
  EXPECT_EQ(AnswerMarks::HiddenPair("2,4"), (std::vector<int>{2, 4}));
  EXPECT_TRUE(AnswerMarks::HiddenPair("2,2").empty());
  EXPECT_TRUE(AnswerMarks::HiddenPair("0,5").empty());
  for (int start = 1; start <= 4; ++start) {
    const int answer = AnswerMarks::AnswerAfterHalf(start, {3, 4});
    EXPECT_TRUE(answer == 1 || answer == 2) << start;
  }
  // Option 3 is hidden and so is 4, so the choice wraps round to 1.
  EXPECT_EQ(AnswerMarks::AnswerAfterHalf(3, {3, 4}), 1);
  EXPECT_EQ(AnswerMarks::AnswerAfterPoll(AnswerMarks::Percentages("20,40.7,40.2,0")), 2);
  EXPECT_EQ(AnswerMarks::AnswerAfterPoll(AnswerMarks::Percentages("0,0")), 0);
}

}  // namespace
}  // namespace velmora
