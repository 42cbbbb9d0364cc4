// The check that every score of a match is accounted for by the scoring table: each entry of
// the match's ledger against its rule, and the sums against the scores and the map.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rules/Match.h"

namespace rules::test {

inline bool IsBonus(ScoreReason r) {
  return r == ScoreReason::OWN_AREA_TAKEN || r == ScoreReason::DEFENDED || r == ScoreReason::TIE_BREAK_FIRST ||
         r == ScoreReason::TIE_BREAK_SECOND;
}

// Checks each entry against the scoring table and the sums against the scores and the map. A
// match from a prepared start state may begin with scores that no rule of the table gave.
inline void ExpectScoresAccountedFor(const Match& match, const std::string& where, bool prepared = false) {
  const auto& ledger = match.ledger();
  std::array<int64_t, SEATS + 1> sums{};
  std::array<int64_t, SEATS + 1> running{};
  int64_t bonuses = 0;
  for (size_t i = 0; i < ledger.size(); ++i) {
    const ScoreEntry& e = ledger[i];
    const ScoreEntry* next = i + 1 < ledger.size() ? &ledger[i + 1] : nullptr;
    switch (e.reason) {
      case ScoreReason::CASTLE_PLACED: EXPECT_EQ(e.delta, 1000) << where; break;
      case ScoreReason::AREA_TAKEN: EXPECT_EQ(e.delta, 200) << where; break;
      case ScoreReason::AREA_CONQUERED:
        EXPECT_TRUE(e.delta == 400 || e.delta >= 1000) << where << " " << e.delta;
        break;
      case ScoreReason::AREA_LOST:
        // The loss is the area's value, and the one who took it gains next.
        ASSERT_NE(next, nullptr) << where;
        EXPECT_LT(e.delta, 0) << where;
        EXPECT_EQ(next->area, e.area) << where;
        EXPECT_EQ(next->seat, e.other) << where;
        EXPECT_TRUE(next->reason == ScoreReason::AREA_CONQUERED || next->reason == ScoreReason::AREA_TAKEN) << where;
        if (next->reason == ScoreReason::AREA_CONQUERED && e.delta <= -1000) {
          EXPECT_EQ(next->delta, -e.delta) << where;
        }
        break;
      case ScoreReason::OWN_AREA_TAKEN:
      case ScoreReason::DEFENDED: EXPECT_EQ(e.delta, 100) << where; break;
      case ScoreReason::DEFEAT_GAINED:
        ASSERT_NE(next, nullptr) << where;
        EXPECT_EQ(next->reason, ScoreReason::DEFEAT_LOST) << where;
        EXPECT_EQ(next->delta, -e.delta) << where;
        EXPECT_EQ(e.delta, running[e.other]) << where << ": all of the defeated seat's points";
        break;
      case ScoreReason::DEFEAT_LOST: break;
      case ScoreReason::TIE_BREAK_FIRST: EXPECT_TRUE(e.delta == 10 || e.delta == 20) << where; break;
      case ScoreReason::TIE_BREAK_SECOND: EXPECT_EQ(e.delta, 10) << where; break;
      case ScoreReason::PREPARED:
        if (!prepared) ADD_FAILURE() << where << ": a prepared score in a played match";
        break;
    }
    ASSERT_TRUE(e.seat >= 1 && e.seat <= SEATS) << where;
    sums[e.seat] += e.delta;
    running[e.seat] += e.delta;
    EXPECT_GE(running[e.seat], 0) << where;
    if (IsBonus(e.reason) || e.reason == ScoreReason::PREPARED) bonuses += e.delta;
  }
  int64_t total = 0, owned = 0;
  for (int seat = 1; seat <= SEATS; ++seat) {
    EXPECT_EQ(match.seat(seat).points, sums[seat]) << where << " seat " << seat;
    total += match.seat(seat).points;
  }
  for (const Area& a : match.areas())
    if (a.owner != 0) owned += a.value;
  // Every point is an area's worth or a bonus of the table.
  EXPECT_EQ(total, owned + bonuses) << where;
}

}  // namespace rules::test
