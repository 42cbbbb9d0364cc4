/*
 * Checks the badge rules as plain functions over values, with no window. Server records become a
 * card list through BadgeCards::Build, and an Arrangement of six statue slots is what the free
 * counts, the tax bonus and the JSON form are worked out from. Cards and slots both name a badge
 * by type and level, which is how placed badges are matched to held ones.
 */
#include "castle/BadgeModel.h"

#include <gtest/gtest.h>

namespace castle {
namespace {

rt::Value Holdings(std::initializer_list<std::pair<std::string, rt::Value>> members) {
  return rt::Value::MakeRecord(members);
}

// The position in the list is the level less one: Counts({0, 0, 1}) means one badge of level 3.
rt::Value Counts(std::initializer_list<int> counts) {
  rt::Value list = rt::Value::MakeList();
  for (int c : counts) list.Push(c);
  return list;
}

TEST(BadgeCards, HeldCardsComeFirstThenTheOnesNotHeldFiftyInAll) {
  // The held CW1 of level 1 leads and is not repeated among the rest. Those run level by level, so
  // the eight types of level 1 fill indexes 0 to 7 and index 8 starts level 2.
  const BadgeCards cards = BadgeCards::Build(Holdings({{"CW1", Counts({2})}}), {});
  ASSERT_EQ(cards.cards.size(), 50u);
  EXPECT_EQ(cards.cards[0], (BadgeCard{"CW1", 1, 2, false}));
  EXPECT_EQ(cards.cards[1], (BadgeCard{"CW2", 1, 0, false}));
  EXPECT_EQ(cards.cards[7], (BadgeCard{"EXT", 1, 0, false}));
  EXPECT_EQ(cards.cards[8], (BadgeCard{"CW1", 2, 0, false}));
  EXPECT_EQ(cards.cards.back(), (BadgeCard{"USQ", 7, 0, false}));
  EXPECT_FALSE(cards.arenewbadges);
}

TEST(BadgeCards, ANewLevelLeadsWithOneMoreAndIsListedAgainAmongTheNotHeld) {
  const BadgeCards cards =
      BadgeCards::Build(Holdings({{"NEWLEVELS", rt::Value::MakeRecord({{"TWD", "3"}, {"CW1", 0}})}}), {});
  EXPECT_TRUE(cards.arenewbadges);
  EXPECT_EQ(cards.newcount, 1);
  EXPECT_EQ(cards.cards[0], (BadgeCard{"TWD", 3, 1, true}));
  EXPECT_GE(cards.Find("TWD", 3), 0);
  int twd3 = 0;
  for (const BadgeCard& c : cards.cards) twd3 += c.type == "TWD" && c.level == 3;
  // One entry is the new card with a count of 1, the other is the card still listed as not held.
  EXPECT_EQ(twd3, 2);
  // Once collected, the card keeps its new mark from the kept levels, with the server's count.
  const BadgeCards later = BadgeCards::Build(Holdings({{"TWD", Counts({0, 0, 1})}}), {{"TWD", 3}});
  EXPECT_FALSE(later.arenewbadges);
  EXPECT_EQ(later.cards[0], (BadgeCard{"TWD", 3, 1, true}));
}

TEST(BadgeCards, FreeCountsLeaveOutPlacedBadgesAndTheOneInTheHand) {
  Arrangement slots;
  slots[0] = BadgeSlot{"CW1", 1};
  slots[4] = BadgeSlot{"CW1", 1};
  const BadgeCard card{"CW1", 1, 3, false};
  EXPECT_EQ(Placed(card, slots), 2);
  // Three held less two placed leaves one; the badge in the hand takes that one too. With four
  // placed the result goes below zero and is not clamped.
  EXPECT_EQ(Free(card, slots, false), 1);
  EXPECT_EQ(Free(card, slots, true), 0);
  slots[2] = BadgeSlot{"CW1", 1};
  slots[3] = BadgeSlot{"CW1", 1};
  EXPECT_EQ(Free(card, slots, false), -1) << "more placed than held: none can be taken";
}

TEST(BadgeBonus, PercentDropsFractionsAtEachAdditionAndTheGoldRoundsUp) {
  BonusTable bonuses = {{"CW1", {4}}, {"EXT", {1}}, {"XPT", {2.5}}, {"TWD", {2.5}}};
  Arrangement slots;
  slots[0] = BadgeSlot{"CW1", 1};
  slots[5] = BadgeSlot{"EXT", 1};
  EXPECT_EQ(CalculateBadgeBonus(slots, bonuses, 4100).percent, 5);
  EXPECT_EQ(CalculateBadgeBonus(slots, bonuses, 4100).bonus, 205);
  Arrangement fractions;
  fractions[0] = BadgeSlot{"XPT", 1};
  fractions[1] = BadgeSlot{"TWD", 1};
  // The sum is cut after each step: 0 + 2.5 gives 2, then 2 + 2.5 gives 4. Adding first and
  // cutting once would give 5.
  EXPECT_EQ(CalculateBadgeBonus(fractions, bonuses, 1000).percent, 4);
  Arrangement seven;
  bonuses["CW2"] = {7};
  seven[0] = BadgeSlot{"CW2", 1};
  // In doubles the product lies a hair above 210, and rounding up makes it 211.
  EXPECT_EQ(CalculateBadgeBonus(seven, bonuses, 3000).bonus, 211) << "7 % of 3000 in doubles";
}

TEST(BadgeSlots, OnlyBadgeRecordsOfARankCountAndTheListRoundTrips) {
  // A rejected entry leaves its slot empty and does not shift the others: an unknown type, level
  // 8, null and a bare string empty slots 1 to 4, and USQ stays in slot 5. Its level is read from
  // text and written back as a number.
  const auto parsed = rt::Value::ParseJson(
      R"([{"type":"CW1","level":3},{"type":"NOPE","level":1},{"type":"EXT","level":8},null,"x",{"type":"USQ","level":"7"}])");
  ASSERT_TRUE(parsed);
  const Arrangement slots = ReadArrangement(*parsed);
  EXPECT_EQ(slots[0], (BadgeSlot{"CW1", 3}));
  EXPECT_FALSE(slots[1] || slots[2] || slots[3] || slots[4]);
  EXPECT_EQ(slots[5], (BadgeSlot{"USQ", 7}));
  EXPECT_EQ(ArrangementJson(slots), R"([{"type":"CW1","level":3},null,null,null,null,{"type":"USQ","level":7}])");
  EXPECT_EQ(BadgeLevelLimit("XPM", 2), 1000) << "the castle's own table";
  EXPECT_EQ(BadgeLevelLimit("NOPE", 1), 0);
}

TEST(BadgeNames, RanksAreShownInRealCapitals) {
  EXPECT_EQ(DisplayUpper("platine"), "PLATINE");
  EXPECT_EQ(DisplayUpper("élève à l’œil"), "ÉLÈVE À L’ŒIL");
  // In Latin-1 the division sign lies among the small letters, 32 above the multiplication sign,
  // so a plain shift by 32 would change it.
  EXPECT_EQ(DisplayUpper("÷ 2"), "÷ 2");
}

}  // namespace
}  // namespace castle
