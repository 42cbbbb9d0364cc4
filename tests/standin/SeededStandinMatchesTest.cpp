// Whole stand-in matches played from seeds under both rule sets, every start state and both
// seat orders, by a client that makes random legal moves (and now and then an illegal pick, a
// booster, a chat line, or lets its clock run out): each must reach its end, every message must
// pass through the client's tag loop and the match reader, every score shown must be accounted
// for by the scoring table, and the experience shown must land in the player's record.
//
// The count of matches is VELMORA_STANDIN_MATCHES (a short round by default); the release build
// plays thousands in well under a minute.
#include <cstdlib>
#include <map>

#include "../serverside/rules/ScoreLedger.h"
#include "MatchFixture.h"
#include "rules/SeededRandom.h"
#include "standin/PlayerTags.h"

namespace standin {
namespace {

constexpr int DEFAULT_MATCHES = 24;
constexpr int START_STATES[] = {0, 1, 2, 3, 4, 5, 15};

int MatchCount() {
  const char* text = std::getenv("VELMORA_STANDIN_MATCHES");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : DEFAULT_MATCHES;
}

struct Tally {
  int matches = 0, timeouts = 0, refused = 0, boosters = 0, short_of_gold = 0, chats = 0, level_ups = 0;
  std::map<int, int> states;
};

class SeededStandinMatches : public MatchFixture {
 protected:
  /// Checks that the scores of the message are the sums of a prefix of the match's ledger: a
  /// cursor moves through the ledger, and every message must stop it at a place where the
  /// three running sums are the three scores shown.
  void CheckScores(const std::string& where) {
    if (!LastHad("STATE") || !matches_->MatchOf(session_.uid)) return;
    const auto& ledger = Match().ledger();
    const auto shown = [&] {
      for (int s = 1; s <= rules::SEATS; ++s)
        if (reader_.players[static_cast<size_t>(s)].points != sums_[static_cast<size_t>(s)]) return false;
      return true;
    };
    while (!shown() && cursor_ < ledger.size()) {
      sums_[static_cast<size_t>(ledger[cursor_].seat)] += ledger[cursor_].delta;
      ++cursor_;
    }
    EXPECT_TRUE(shown()) << where << ": scores " << reader_.players[1].points << "," << reader_.players[2].points << ","
                         << reader_.players[3].points << " in state " << reader_.state << "/" << reader_.phase
                         << " are no sum of the ledger";
  }

  void Act(rules::SeededRandom& rnd, Tally& tally) {
    const std::string cmd = reader_.Command();
    if (cmd.empty() || acted_ == reader_.states_read) return;
    acted_ = reader_.states_read;
    if (rnd.Chance(6)) {  // the clock runs out
      ++tally.timeouts;
      return;
    }
    if (cmd == "SELECT") return Pick(rnd, tally);
    const bool tip = cmd == "TIP";
    if (rnd.Chance(20)) {
      const char* id = tip ? (rnd.Chance(50) ? "AVERAGE" : "RANGE") : (rnd.Chance(50) ? "HALF" : "ANSWERS");
      const CommandAnswer help = Run("HELP", {{"HELP", id}});
      EXPECT_TRUE(help.result == RESULT_OK || help.result == RESULT_NOT_NOW || help.result == RESULT_NOT_ENOUGH_GOLD)
          << help.result;
      if (help.result == RESULT_OK) {
        ++tally.boosters;
        EXPECT_NE(help.elements.find("<HELP HELP=\"" + std::string(id) + "\""), std::string::npos);
        reader_.Read(help.elements);
      }
      tally.short_of_gold += help.result == RESULT_NOT_ENOUGH_GOLD;
    }
    if (rnd.Chance(5)) {
      Run("MESSAGE", {{"TO", "0"}, {"TEXT", "Salut <à> tous & \"bonne\" chance"}});
      ++tally.chats;
    }
    if (tip) {
      Run("TIP", {{"TIP", std::to_string(rnd.Between(0, 2500))}});
    } else {
      Run("ANSWER", {{"ANSWER", std::to_string(rnd.Between(0, 4))}});
    }
  }

  void Pick(rules::SeededRandom& rnd, Tally& tally) {
    const uint32_t offered = reader_.CommandAreas();
    std::vector<int> in, out;
    for (int a = 1; a <= static_cast<int>(reader_.areas.size()); ++a)
      ((offered >> (a - 1)) & 1 ? in : out).push_back(a);
    if (!out.empty() && rnd.Chance(15)) {
      const int a = out[static_cast<size_t>(rnd.Between(0, static_cast<int>(out.size()) - 1))];
      EXPECT_EQ(Run("SELECT", {{"AREA", std::to_string(a)}}).result, RESULT_NOT_NOW) << "area " << a;
      ++tally.refused;
    }
    if (in.empty()) {
      Run("SELECT", {{"AREA", "0"}});
      return;
    }
    const int a = in[static_cast<size_t>(rnd.Between(0, static_cast<int>(in.size()) - 1))];
    const std::string maphelps = syscode::Util::StringVal(syscode::Sys::tag_cmd["MAPHELPS"]);
    if (reader_.state == 4 && maphelps.size() > 2 && rnd.Chance(15)) {
      const CommandAnswer r =
          Run("SELECTMH", {{"AREA", std::to_string(a)}, {"TYPE", std::to_string(rnd.Between(1, 3))}});
      if (r.result == RESULT_OK) {
        ++tally.boosters;
        return;
      }
      tally.short_of_gold += r.result == RESULT_NOT_ENOUGH_GOLD;
    }
    EXPECT_EQ(Run("SELECT", {{"AREA", std::to_string(a)}}).result, RESULT_OK) << "offered area " << a;
  }

  void PlayOne(MatchRules rules, uint64_t seed, int start_state, Tally& tally) {
    const std::string where = std::string(rules == MatchRules::Long ? "long" : "short") + " rules, start " +
                              std::to_string(start_state) + ", seed " + std::to_string(seed);
    rules::SeededRandom rnd(seed * 7919 + 17);
    // Every third player is far enough on to have every booster, some in stock.
    PlayerRecord& r = Record();
    r.xp = seed % 3 == 0 ? 60000 : 100 * static_cast<int64_t>(seed % 12);
    r.gold = seed % 5 == 0 ? 500 : 30000;
    for (size_t b = 0; b < r.stock.size(); ++b) r.stock[b] = seed % 4 == 0 ? 1 : 0;
    const int64_t xp_before = r.xp;
    sums_ = {};
    cursor_ = 0;
    acted_ = -1;
    on_message = [&] { CheckScores(where); };
    Begin(rules, {start_state, 1, seed % 2 == 0, seed});
    ASSERT_NE(matches_->MatchOf(session_.uid), nullptr) << where;
    EXPECT_EQ(reader_.screen, "MAP_WD") << where;
    const int64_t deadline = clock_.NowMs() + 3 * 60 * 60 * 1000;
    while (reader_.state != 16 && clock_.NowMs() < deadline) {
      tally.states[reader_.state]++;
      Act(rnd, tally);
      Ready();
      scheduler_.Advance(TICK_MS);
    }
    ASSERT_EQ(reader_.state, 16) << where << ": stuck in " << static_cast<int>(Match().state()) << "/"
                                 << Match().phase();
    const rules::Match& m = Match();
    EXPECT_TRUE(m.results().game_over.has_value()) << where;
    rules::test::ExpectScoresAccountedFor(m, where, start_state > 1);
    // The last state shows the match's map as it ended.
    ASSERT_EQ(reader_.areas.size(), m.areas().size()) << where;
    for (size_t a = 0; a < m.areas().size(); ++a) {
      EXPECT_EQ(reader_.areas[a].owner, m.areas()[a].owner) << where << " area " << a + 1;
      EXPECT_EQ(reader_.areas[a].value, m.areas()[a].value) << where << " area " << a + 1;
    }
    // The experience shown is what the record gained, and the client's reader took it in.
    const auto xp = syscode::Sys::Split(reader_.Attr("GAMEOVER", "XP"), ',');
    if (reader_.Has("GAMEOVER")) {
      ASSERT_EQ(xp.size(), 4u) << where;
      EXPECT_EQ(Record().xp, xp_before + std::stoll(xp[1])) << where;
      EXPECT_EQ(syscode::Sys::mydata.xppoints, Record().xp) << where;
      tally.level_ups += xp[3] == "1";
    }
    EXPECT_FALSE(syscode::Util::StringVal(syscode::Sys::tag_division["UP"]).empty()) << where;
    EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);
    EXPECT_EQ(session_.screen, WaitHall::WAIT);
    ++tally.matches;
  }

  std::array<int64_t, rules::SEATS + 1> sums_{};
  size_t cursor_ = 0;
  int acted_ = -1;
};

TEST_F(SeededStandinMatches, AllReachTheirEndThroughTheClientsReadersWithEveryScoreAccountedFor) {
  const int count = MatchCount();
  Tally tally;
  for (int i = 0; i < count; ++i) {
    const uint64_t seed = static_cast<uint64_t>(i) + 1;
    const MatchRules rules = i % 2 == 0 ? MatchRules::Normal : MatchRules::Long;
    // Most matches are played from the opening; the others from every prepared start state.
    const int start = i % 4 == 3 ? START_STATES[static_cast<size_t>(i / 4) % std::size(START_STATES)] : 0;
    PlayOne(rules, seed, start, tally);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(tally.matches, count);
  // The round has met what it is there to meet.
  EXPECT_GT(tally.timeouts, 0);
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.boosters, 0);
  EXPECT_GT(tally.chats, 0);
  EXPECT_GT(tally.states[4], 0);
  EXPECT_GT(tally.states[2], 0);
  std::printf(
      "stand-in matches: %d played, %d time-outs, %d refused picks, %d boosters, %d short of gold, %d level-ups\n",
      tally.matches, tally.timeouts, tally.refused, tally.boosters, tally.short_of_gold, tally.level_ups);
}

}  // namespace
}  // namespace standin
