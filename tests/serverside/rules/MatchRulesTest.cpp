/*
 * Drives matches one trigger at a time and checks the state, phase, offered areas and points in
 * between. Picks, answers and tips are made between triggers, and a later trigger acts on them.
 * The tests therefore depend on the exact number of triggers: one more or less moves the later
 * checks to another phase. Where castles and targets depend on the seed, the tests read them from
 * the match instead of assuming numbers. WarTable brings a match to its first attack.
 */
#include <gtest/gtest.h>

#include "MatchTable.h"

namespace rules::test {
namespace {

AreaMask Bits(std::initializer_list<int> areas) {
  AreaMask mask = 0;
  for (int a : areas) mask |= MatchMap::Bit(a);
  return mask;
}

TEST(MatchRules, ShortRulesPlaceOneRandomCastlePerStepApartFromTheOthers) {
  MatchTable t(7);
  t.Start(RuleSet::SHORT);
  auto opening = t.Trigger();
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_EQ(opening[0].state, MatchState::PREPAREGAME);
  EXPECT_TRUE(opening[0].with_players);
  EXPECT_EQ(t.Trigger().at(0).state, MatchState::SELECTBASE);
  for (int seat = 1; seat <= SEATS; ++seat) {
    // Has to be read before the trigger, which places the castle and so changes what is on offer.
    const AreaMask offered = t.match.AvailableAreas(seat);
    auto messages = t.Trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].state, MatchState::SELECTBASE);
    EXPECT_EQ(messages[0].phase, 3);
    EXPECT_FALSE(messages[0].with_players);
    const int castle = t.match.seat(seat).base;
    ASSERT_TRUE(offered & MatchMap::Bit(castle)) << "seat " << seat;
    EXPECT_EQ(t.OwnerOf(castle), seat);
    EXPECT_EQ(t.match.seat(seat).points, 1000);
  }
  // The second and third castles stand apart from the castles before them.
  EXPECT_FALSE(t.map.NeighboursOf(t.match.seat(1).base) & MatchMap::Bit(t.match.seat(2).base));
  EXPECT_EQ(t.match.state(), MatchState::FREEAREAS);
}

TEST(MatchRules, LongRulesLetPlayersChooseCastlesAndIgnorePicksOutsideTheMap) {
  MatchTable t(3);
  t.Start(RuleSet::LONG);
  t.Trigger();
  t.Trigger();
  t.Trigger();  // the first castle choice
  ASSERT_EQ(t.match.seat(1).pending.command, Command::SELECT);
  EXPECT_EQ(t.match.seat(1).pending.available, t.map.AllAreas());
  EXPECT_FALSE(t.match.seat(1).pending.map_boosters);
  // Area numbers run from 1 to 20 on this map, so these three lie outside it.
  for (int area : {21, -1, 99}) EXPECT_FALSE(t.match.Select(1, area)) << area;
  EXPECT_FALSE(t.match.Select(0, 9));
  EXPECT_FALSE(t.match.Select(4, 9));
  EXPECT_EQ(t.match.seat(1).selection, 0);

  ASSERT_TRUE(t.match.Select(1, 9));  // Bourgogne
  t.Trigger();
  EXPECT_EQ(t.match.seat(1).base, 9);
  t.Trigger();
  const AreaMask offered = t.match.seat(2).pending.available;
  // A single listed area on offer fails this check, while the next one passes as soon as either 1
  // or 20 is on offer.
  EXPECT_FALSE(offered & Bits({3, 4, 8, 9, 10, 13, 14}));
  EXPECT_TRUE(offered & Bits({1, 20}));
  EXPECT_FALSE(t.match.Select(2, 9)) << "an owned area is no castle place";
}

TEST(MatchRules, TheStandInRefusesPicksThatWereNotOffered) {
  MatchTable t(3);
  // The setup is made by hand because MatchTable::Start has no argument for refuse_unoffered.
  MatchSetup setup;
  setup.refuse_unoffered = true;
  t.match.Start(setup);
  t.Trigger();
  t.Trigger();
  EXPECT_FALSE(t.match.Select(2, 5)) << "not seat 2's turn";
  t.Trigger();
  ASSERT_TRUE(t.match.Select(1, 9));
  t.Trigger();
  t.Trigger();
  EXPECT_FALSE(t.match.Select(2, 10)) << "next to the first castle";
  EXPECT_TRUE(t.match.Select(2, 20));
}

TEST(MatchRules, ASpreadingRoundOffersNoAreaTwice) {
  MatchTable t(11);
  t.Start(RuleSet::LONG, 2);
  t.Trigger();  // phase 0
  t.Trigger();  // seat 1 picks
  ASSERT_EQ(t.match.nextplayer(), 1);
  const AreaMask first = t.match.seat(1).pending.available;
  ASSERT_NE(first, 0u);
  int pick = 0;
  // Takes the lowest area on offer; pick doubles as the stop condition, as 0 is no area number.
  for (int n = 1; n <= 20 && pick == 0; ++n)
    if (first & MatchMap::Bit(n)) pick = n;
  t.match.Select(1, pick);
  t.Trigger();
  t.Trigger();
  ASSERT_EQ(t.match.nextplayer(), 2);
  // The claim counts at once: seat 1's pick is gone from the offer to seat 2 although no question
  // has been answered yet.
  EXPECT_FALSE(t.match.available() & MatchMap::Bit(pick));
  EXPECT_FALSE(t.match.Select(2, t.match.seat(3).base)) << "a castle cannot be claimed";
}

TEST(MatchRules, ATurnWithOneAreaTakesItUnaskedAndNoFreeAreaLeadsStraightToWar) {
  // Six areas in a row: castles on 1, 4 and 6 leave 2, 3 and 5 free.
  MatchTable t(19, MatchMap("ROW", 6, {{2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5}}));
  t.Start(RuleSet::LONG);
  t.Trigger();
  t.Trigger();
  for (int castle : {1, 4, 6}) {
    t.Trigger();  // the choice
    ASSERT_TRUE(t.match.Select(t.match.nextplayer(), castle)) << castle;
    t.Trigger();  // the castle
  }
  ASSERT_EQ(t.match.state(), MatchState::SPREADING);
  t.Trigger();  // phase 0
  const auto unasked = t.Trigger();
  ASSERT_EQ(unasked.size(), 1u);
  EXPECT_EQ(unasked[0].phase, 3) << "the client sees only the following phase";
  // Seat 1's castle on area 1 borders area 2 and nothing else, so the match picks it and leaves no
  // command pending.
  EXPECT_EQ(unasked[0].seats[0].selection, 2);
  EXPECT_EQ(unasked[0].seats[0].pending.command, Command::NONE);
  t.Trigger();
  ASSERT_EQ(t.match.nextplayer(), 2);
  // The castle on 4 borders 3 and 5. Seat 2 taking 3 leaves area 5 for seat 3, whose castle on 6
  // has no other neighbour.
  EXPECT_EQ(t.match.seat(2).pending.available, MatchMap::Bit(3) | MatchMap::Bit(5));
  t.match.Select(2, 3);
  t.Trigger();
  t.Trigger();  // seat 3 has only area 5 left
  EXPECT_EQ(t.match.seat(3).selection, 5);
  t.Trigger();  // the question
  for (int seat = 1; seat <= SEATS; ++seat) t.match.Answer(seat, t.match.choice_good());
  t.Trigger();
  t.Trigger();
  for (int area : {2, 3, 5}) EXPECT_NE(t.OwnerOf(area), 0) << area;
  EXPECT_EQ(t.match.state(), MatchState::WAR);
  EXPECT_EQ(t.match.round(), 1);
}

// Start state 4: castles and areas are shared out, seat 1 has lost a tower and opens round 1.
struct WarTable : MatchTable {
  // After the trigger for phase 1, phase() already reads 2, and that is where Attack has to be
  // called.
  explicit WarTable(uint64_t seed, RuleSet rules = RuleSet::LONG, int round = 1) : MatchTable(seed) {
    Start(rules, 4, false, round);
    Trigger();  // phase 0
    Trigger();  // phase 1: the pick
  }
  /// The pick, the attack and the question.
  void Attack(int seat, int area) {
    // A failed ASSERT leaves just this helper, not the test that called it. From phase 2 the two
    // triggers lead to 5, where the duel question is open.
    ASSERT_EQ(match.phase(), 2);
    ASSERT_TRUE(match.Select(seat, area));
    Trigger();
    Trigger();
    ASSERT_EQ(match.phase(), 5);
  }
};

TEST(MatchRules, ThreeWonDuelsOnACastleDefeatItsOwner) {
  WarTable t(5);
  ASSERT_EQ(t.match.nextplayer(), 1);
  // basestate counts the hits a castle has taken: 0 is whole, and a third hit defeats its owner.
  EXPECT_EQ(t.match.seat(1).basestate, 2);
  const int castle = t.match.seat(2).base;
  // A castle with a hit of its own makes every castle a target, however far away.
  EXPECT_TRUE(t.match.available() & MatchMap::Bit(castle));
  EXPECT_TRUE(t.match.available() & MatchMap::Bit(t.match.seat(1).base));
  // Taken before the attack, because the loser's whole score passes to the winner at the end.
  const int64_t total = t.match.seat(1).points + t.match.seat(2).points;
  t.Attack(1, castle);
  for (int hit = 1; hit <= 3; ++hit) {
    // Each pass is one hit: the duel, then phase 15. Before the third hit the match returns to
    // phase 4, and one more trigger opens the next question, so no new pick is made.
    t.AnswerDuel(1, true, 2, false);
    EXPECT_EQ(t.match.phase(), 15);
    t.Trigger();
    EXPECT_EQ(t.match.seat(2).basestate, hit);
    if (hit < 3) {
      EXPECT_EQ(t.match.phase(), 4) << "the attack on the castle goes on";
      t.Trigger();
    }
  }
  EXPECT_TRUE(t.match.seat(2).passive);
  EXPECT_EQ(t.match.seat(2).points, 0);
  EXPECT_EQ(t.match.seat(1).points, total);
  EXPECT_EQ(t.OwnerOf(castle), 1);
  // The castle becomes an ordinary area worth 1000 under its new owner. areas() is indexed from 0
  // while area numbers start at 1.
  EXPECT_FALSE(t.match.areas()[castle - 1].base);
  EXPECT_EQ(t.match.areas()[castle - 1].value, 1000);
  // The defeated seat's turns are skipped from now on.
  for (int i = 0; i < 200 && !t.match.finished(); ++i) {
    EXPECT_NE(t.match.nextplayer(), 2);
    // A limit of 1 makes RunTo give one trigger and let the robots answer once, so the check above
    // runs between steps.
    t.RunTo(MatchState::AFTERGAME, 1, 1);
  }
}

TEST(MatchRules, PickingItsOwnCastleRebuildsTowersWhileAnswersAreRight) {
  WarTable t(5);
  // Attacking one's own castle means rebuilding it. It starts with 2 hits and a right answer takes
  // one off: 2, 1, 0. AnswerDuel gets seat 1 on both sides and then answers just once.
  t.Attack(1, t.match.seat(1).base);
  EXPECT_EQ(t.match.seat(1).pending.command, Command::ANSWER);
  t.AnswerDuel(1, true, 1, true);
  EXPECT_EQ(t.match.seat(1).basestate, 1);
  EXPECT_EQ(t.match.phase(), 17);
  t.Trigger();
  EXPECT_EQ(t.match.phase(), 4) << "a tower is still missing";
  t.Trigger();
  t.AnswerDuel(1, true, 1, true);
  EXPECT_EQ(t.match.seat(1).basestate, 0);
  t.Trigger();
  EXPECT_EQ(t.match.phase(), 21);
}

TEST(MatchRules, TheStandInTakesEachMapBoosterWhereItIsOffered) {
  struct Case {
    MapBooster booster;
    bool own;  ///< on an area of the seat's own, else on one it cannot attack
    bool accepted;
  };
  const Case cases[] = {
      {MapBooster::FORTRESS, true, true},
      {MapBooster::FORTRESS, false, false},
      {MapBooster::SUBJECT, true, false},
      {MapBooster::AIRBORNE, false, true},
  };
  for (const Case& c : cases) {
    MatchTable t(9);
    MatchSetup setup;
    setup.rules = RuleSet::LONG;
    setup.start_state = 4;
    setup.refuse_unoffered = true;
    t.match.Start(setup);
    t.Trigger();
    t.Trigger();
    const int seat = t.match.nextplayer();
    const AreaMask offered = t.match.seat(seat).pending.available;
    int area = 0;
    // Looks for an area with the wanted ownership that is not on offer, so that the booster alone
    // decides whether the pick is accepted. The last one found is kept.
    for (const Area& a : t.match.areas())
      if ((a.owner == seat) == c.own && !(offered & MatchMap::Bit(a.number))) area = a.number;
    ASSERT_NE(area, 0);
    EXPECT_EQ(t.match.SelectWithBooster(seat, area, c.booster), c.accepted)
        << static_cast<int>(c.booster) << " on area " << area;
  }
}

TEST(MatchRules, AFortressCostsTheAttackerOneWonDuel) {
  WarTable t(9);
  // Seat 1 fortifies an area of its own that seat 2 can reach.
  const AreaMask reach = t.match.AvailableAreas(2);
  int target = 0;
  for (const Area& a : t.match.areas())
    if (a.owner == 1 && !a.base && (reach & MatchMap::Bit(a.number))) target = a.number;
  ASSERT_NE(target, 0);
  // The booster is used before the attack and needs no answer; after phase 19, two triggers bring
  // the pick back to the same seat.
  ASSERT_TRUE(t.match.SelectWithBooster(1, target, MapBooster::FORTRESS));
  EXPECT_EQ(t.match.phase(), 19);
  EXPECT_TRUE(t.match.areas()[target - 1].fortress);
  EXPECT_EQ(t.match.seat(1).used_boosters, static_cast<int>(Booster::FORTRESS));
  t.Trigger();
  t.Trigger();
  EXPECT_EQ(t.match.nextplayer(), 1) << "the same seat picks again";
  EXPECT_EQ(t.match.seat(1).pending.command, Command::SELECT);
  // Seat 1 attacks and fails; then seat 2 attacks the fortress.
  int attack = 0;
  for (int n = 1; n <= 20 && attack == 0; ++n)
    if (t.match.available() & MatchMap::Bit(n)) attack = n;
  const int defender = t.OwnerOf(attack);
  t.Attack(1, attack);
  // Both answer wrong, so no tip duel follows and the turn passes to seat 2.
  t.AnswerDuel(1, false, defender, false);
  t.Trigger();  // phase 21
  ASSERT_EQ(t.match.nextplayer(), 2);
  t.Trigger();  // phase 1
  t.Attack(2, target);
  // The first won duel takes down the fortress and leaves the owner in place; it takes the second
  // one below to win the area.
  t.AnswerDuel(2, true, 1, false);
  EXPECT_EQ(t.match.phase(), 15);
  EXPECT_FALSE(t.match.areas()[target - 1].fortress);
  EXPECT_EQ(t.OwnerOf(target), 1);
  t.Trigger();
  t.Trigger();  // a new question on the same area
  t.AnswerDuel(2, true, 1, false);
  EXPECT_EQ(t.OwnerOf(target), 2);
  EXPECT_EQ(t.match.areas()[target - 1].value, 400);
}

TEST(MatchRules, BothRightGoToATipDuelAndTheDefenderWinsTies) {
  WarTable t(21);
  int attack = 0;
  for (int n = 1; n <= 20 && attack == 0; ++n)
    if ((t.match.available() & MatchMap::Bit(n)) && !t.match.areas()[n - 1].base) attack = n;
  const int defender = t.OwnerOf(attack);
  const int64_t before = t.match.seat(defender).points;
  t.Attack(1, attack);
  t.AnswerDuel(1, true, defender, true);
  EXPECT_EQ(t.match.phase(), 10);
  t.Trigger();
  EXPECT_EQ(t.match.seat(1).pending.command, Command::TIP);
  EXPECT_FALSE(t.match.seat(1).pending.all_three);
  // The seat numbers add up to 6, so with defender 2 this gives 3 and with defender 3 it gives 2.
  const int observer = 6 - 1 - defender;
  t.match.Tip(observer, t.match.tip_good());  // not asked: ignored
  t.match.Tip(defender, t.match.tip_good());
  // Puts time between the two equal tips, which makes the defender's the earlier one.
  t.clock.Advance(5);
  t.match.Tip(1, t.match.tip_good());
  auto messages = t.Trigger();
  ASSERT_FALSE(messages.empty());
  const TipResult& result = *messages.back().results.tip_result;
  EXPECT_EQ(result.winner, defender) << "the earlier of two exact tips";
  EXPECT_EQ(result.second, 1);
  EXPECT_EQ(messages.back().results.tip_info->order.size(), 2u);
  EXPECT_EQ(t.match.seat(defender).points, before + 100);
  EXPECT_EQ(t.OwnerOf(attack), defender);
}

TEST(MatchRules, ShortRulesOrderTheFourthRoundByPointsAndOpenTheWholeMap) {
  MatchTable t(13);
  t.Start(RuleSet::SHORT, 4, false, 4);
  std::array<int, 3> order{1, 2, 3};
  // A stable sort keeps seats with equal points in seat order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return t.match.seat(a).points > t.match.seat(b).points; });
  t.Trigger();
  const auto messages = t.Trigger();  // the first pick of round 4
  ASSERT_EQ(messages.size(), 1u);
  const std::string& warorder = messages.back().warorder;
  // Three digits a round: 123, 231 and 312 are the orders of rounds 1 to 3, and round 4 starts at
  // index 9.
  EXPECT_EQ(warorder.substr(0, 9), "123231312");
  const std::string by_points{char('0' + order[0]), char('0' + order[1]), char('0' + order[2])};
  EXPECT_EQ(warorder.substr(9), by_points);
  const int seat = t.match.nextplayer();
  EXPECT_EQ(seat, order[0]);
  AreaMask others = 0;
  for (const Area& a : t.match.areas())
    if (a.owner != seat) others |= MatchMap::Bit(a.number);
  EXPECT_EQ(t.match.available(), others);
}

TEST(MatchRules, ThreeEqualScoresEndInATipTieBreakAndTheResultGoesOutTwice) {
  MatchTable t(17);
  t.Start(RuleSet::LONG, 5);
  EXPECT_EQ(t.match.EqualPoints(), 3);
  t.Trigger();
  t.Trigger();
  for (int seat = 1; seat <= SEATS; ++seat) EXPECT_EQ(t.match.seat(seat).pending.command, Command::TIP);
  const int good = t.match.tip_good();
  // The worst tip comes first and the exact one last, so closeness to the answer has to outweigh
  // speed. Starting level, the seats end up 10 points apart.
  t.match.Tip(2, good + 100);
  t.clock.Advance(10);
  t.match.Tip(1, good + 5);
  t.clock.Advance(10);
  t.match.Tip(3, good);
  t.Trigger();
  EXPECT_EQ(t.match.seat(3).points, 2420);
  EXPECT_EQ(t.match.seat(1).points, 2410);
  EXPECT_EQ(t.match.seat(2).points, 2400);
  ASSERT_EQ(t.match.state(), MatchState::GAMEOVER);

  auto over = t.Trigger();
  ASSERT_EQ(over.size(), 1u);
  ASSERT_TRUE(over[0].results.game_over);
  EXPECT_TRUE(over[0].with_player_record);
  // placings lists the seats from first to last place: seat 3, seat 1, seat 2. place is the rank
  // of the player, who sits on seat 1 here and comes second.
  EXPECT_EQ(over[0].results.game_over->placings, (std::array<int, 3>{3, 1, 2}));
  EXPECT_EQ(over[0].results.game_over->place, 2);
  auto again = t.Trigger();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].state, MatchState::AFTERGAME);
  EXPECT_TRUE(again[0].results.game_over);
  EXPECT_FALSE(again[0].with_player_record);
  EXPECT_TRUE(t.Trigger().empty());
  EXPECT_TRUE(t.match.finished());
}

TEST(MatchRules, EqualPointsCountsTiesAboveZero) {
  MatchTable t(1);
  t.Start(RuleSet::SHORT, 1);
  EXPECT_EQ(t.match.EqualPoints(), 0) << "three scores of 0 are no tie";
  t.Start(RuleSet::SHORT, 3);  // three castles, 1000 each
  EXPECT_EQ(t.match.EqualPoints(), 3);
}

TEST(MatchRules, RobotsStopWhenTheMatchWasLeft) {
  MatchTable t(23);
  t.Start(RuleSet::SHORT);
  // RunTo returns right after the trigger and before the robots act, which leaves seat 2's tip
  // still to be given.
  ASSERT_TRUE(t.RunTo(MatchState::FREEAREAS, 2));
  ASSERT_EQ(t.match.seat(2).pending.command, Command::TIP);
  t.match.Leave(0);
  EXPECT_FALSE(t.match.left()) << "no seat";
  t.match.Leave(1);
  EXPECT_EQ(t.match.left_by(), 1);
  // Once a seat has left, the robot's move and a pick both return false, and a trigger gives no
  // messages.
  EXPECT_FALSE(t.robot.Act(t.match, 2));
  EXPECT_FALSE(t.match.Select(1, 0));
  EXPECT_TRUE(t.Trigger().empty());
  EXPECT_TRUE(t.match.finished());
}

TEST(MatchRules, ExperienceCountsTheTwoOpponentsWhereverThePlayerSits) {
  bool seen_elsewhere = false;
  // Seeds are tried until the random order puts entrant 0 on a seat other than 1; without such a
  // seed the final check fails.
  for (uint64_t seed = 1; seed < 40 && !seen_elsewhere; ++seed) {
    MatchTable t(seed);
    MatchSetup setup;
    setup.rules = RuleSet::SHORT;
    setup.random_order = true;
    setup.entrants = {Entrant{15, 18400}, Entrant{12, 4000}, Entrant{20, 50000}};
    t.match.Start(setup);
    ASSERT_TRUE(t.RunTo(MatchState::AFTERGAME, 1, 5000));
    const GameOverResult& r = *t.match.results().game_over;
    EXPECT_EQ(r.seat, t.match.SeatOfEntrant(0));
    EXPECT_EQ(r.gain.opponents_level, 16);  // the mean of 12 and 20
    // 18400 plus at least 100 crosses into level 16, whose bounds come with the result.
    EXPECT_TRUE(r.level_changed);
    EXPECT_EQ(r.new_level, 16);
    EXPECT_EQ(r.level_start, 18500);
    EXPECT_EQ(r.next_level_xp, 23500);
    seen_elsewhere = r.seat != 1;
  }
  EXPECT_TRUE(seen_elsewhere);
}

TEST(MatchRules, TheStandingOfAMatchLeftEarlyGivesEverySeatAPlaceOfItsOwnThePlayerLastAmongEquals) {
  for (const bool random_order : {false, true}) {
    MatchTable t(11);
    t.Start(RuleSet::SHORT, 0, random_order);
    t.Trigger();  // all three still without points
    const int own = t.match.SeatOfEntrant(0);
    const GameOverResult r = t.match.Standing();
    std::array<int, SEATS> sorted = r.placings;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, SEATS>{1, 2, 3})) << "seats shared a place";
    EXPECT_EQ(r.seat, own);
    // With all scores at 0, the player comes after both others.
    EXPECT_EQ(r.placings[2], own);
    EXPECT_EQ(r.place, 3);
    EXPECT_EQ(r.gain.share_percent, 0) << "no share of a sum of 0";
  }
}

}  // namespace
}  // namespace rules::test
