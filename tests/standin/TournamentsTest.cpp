// The stand-in's tournament: joining for the fee (77 for one gold too few, refused below its
// level), the steps that a finished match or the clock ends, with their placings, chest and
// penalties, the end with its reward, the chat of the joined players, and giving up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "standin/Tournaments.h"
#include "standin/WaitHall.h"

namespace standin {
namespace {

// Puts a Tournaments on top of the people fixture and records what it sends out: chat lines in
// lines_ and started matches in matches_. Time moves only when a test advances the scheduler.
class TournamentsTest : public PeopleFixture {
 protected:
  void SetUp() override {
    // Comes first, so that the base's store is ready when it is dereferenced for the constructor
    // below.
    PeopleFixture::SetUp();
    tournaments_ = std::make_unique<Tournaments>(
        *store_, clock_, scheduler_, [this](int64_t uid, std::string e) { Tell(uid, e); },
        [this](int64_t uid, const std::string& name, const std::string& text, const std::vector<int64_t>& to) {
          // Keeps the number of receivers, not their ids, which is enough to tell who was left
          // out.
          lines_.push_back(std::to_string(uid) + " " + name + ": " + text + " to " + std::to_string(to.size()));
        },
        [](const std::string&) {});
    tournaments_->AddCommands(commands_);
    tournaments_->SetMatches([this](int64_t uid) { return SessionOf(uid); },
                             [this](GameSession& s, const GameRoom& room) {
                               // Moves the player off the hall's screen as a real match would, so
                               // a test has to set the screen back before the next step can seat
                               // them.
                               s.screen = "MAP_WD";
                               matches_.push_back(std::to_string(s.uid) + " in room " + std::to_string(room.id));
                             });
  }
  /// The step's countdown runs out while the player waits in the hall: its match begins, and
  /// ends on that place.
  void PlayStep(GameSession& s, int place) {
    // Only a player on this screen is seated when the countdown ends; elsewhere the step would
    // count as missed.
    s.screen = WaitHall::WAIT;
    const size_t before = matches_.size();
    scheduler_.Advance(Tournaments::STEP_MS);
    // A failed ASSERT leaves this helper only, and the calling test runs on.
    ASSERT_EQ(matches_.size(), before + 1) << "the step's match begins";
    s.screen = WaitHall::WAIT;
    tournaments_->MatchFinished(s.uid, place);
  }
  // Hides the base's Join to set the gold as well, which the tournament's fee is taken from.
  GameSession& Join(const std::string& name, int level, int64_t gold) {
    GameSession& s = PeopleFixture::Join(name, level);
    store_->Edit(s.uid)->record.gold = gold;
    return s;
  }
  int Enter(GameSession& s) { return Run(s, "ENTERTOURNAMENT", {{"ID", std::to_string(Tournaments::ID)}}); }
  /// An attribute of the player's tournament element.
  std::string Attr(const GameSession& s, const std::string& name) {
    // Finds the value by plain text search. The leading space keeps STEP from matching the end of
    // a longer name, and the 3 added to the name's length covers the space, the equals sign and
    // the opening quote: for STEP the value starts 7 characters after the match. A missing
    // attribute gives "?", which cannot be mistaken for an empty one.
    const std::string element = tournaments_->Element(s.uid);
    const size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return "?";
    const size_t from = at + name.size() + 3;
    return element.substr(from, element.find('"', from) - from);
  }
  int64_t Gold(const GameSession& s) { return store_->FindById(s.uid)->record.gold; }

  std::unique_ptr<Tournaments> tournaments_;
  std::vector<std::string> lines_;
  std::vector<std::string> matches_;
};

// Three players sit right at the limits: one gold short, one level short, and one with exactly the
// least level and the exact fee, who is left with 0 gold.
TEST_F(TournamentsTest, JoinsForTheFeeAndRefusesWhatTheConditionsForbid) {
  GameSession& short_of_gold = Join("Ariane", 12, Tournaments::FEE - 1);
  GameSession& too_young = Join("Bruno", Tournaments::MIN_LEVEL - 1, 50000);
  GameSession& ready = Join("Chloé", Tournaments::MIN_LEVEL, Tournaments::FEE);
  EXPECT_EQ(Enter(short_of_gold), RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(Gold(short_of_gold), Tournaments::FEE - 1);
  EXPECT_EQ(Enter(too_young), RESULT_TOURNAMENT_LEVEL);
  // An unknown tournament id is refused without joining or charging, as the next check and the
  // later balance show.
  EXPECT_EQ(Run(ready, "ENTERTOURNAMENT", {{"ID", "999"}}), RESULT_BAD_REQUEST);
  EXPECT_EQ(Attr(ready, "JOINED"), "0");
  EXPECT_EQ(Enter(ready), RESULT_OK);
  EXPECT_EQ(Gold(ready), 0);
  EXPECT_EQ(Enter(ready), RESULT_OK) << "joining twice pays once";
  EXPECT_EQ(Gold(ready), 0);
  EXPECT_EQ(Attr(ready, "JOINED"), "1");
  // The roster plus one: the two refused players are not counted.
  EXPECT_EQ(Attr(ready, "PLAYERS"), std::to_string(Tournaments::ROSTER_PLAYERS + 1));
  // The element tells seconds while the constant holds milliseconds; the clock has not moved yet,
  // so the full countdown remains.
  EXPECT_EQ(Attr(ready, "REMAINING"), std::to_string(Tournaments::STEP_MS / 1000));
  EXPECT_EQ(Run(too_young, "EXITTOURNAMENT", {{"WH", "GAME"}}), RESULT_TOURNAMENT_NOT_JOINED);
}

// Plays all six steps: places 1 and 2, one step missed in the village, one match that never ends,
// then two first places. Missed steps keep a 0 in their slot, so the later places land in slots
// five and six. Two penalties stay below the limit, and the tournament runs to its regular end.
TEST_F(TournamentsTest, StepsTakePlacingsAndPenaltiesUntilTheChestIsWon) {
  GameSession& s = Join("Ariane", 12, 10000);
  ASSERT_EQ(Enter(s), RESULT_OK);
  // No step has begun yet, so this result has nothing to be counted for.
  tournaments_->MatchFinished(s.uid, 1);
  EXPECT_EQ(Attr(s, "STEP"), "0") << "a match of the hall is no step of the tournament";
  PlayStep(s, 1);
  EXPECT_EQ(matches_.back(), std::to_string(s.uid) + " in room 12");
  PlayStep(s, 2);
  EXPECT_EQ(Attr(s, "PLACINGS"), "1,2,0,0,0,0");
  EXPECT_EQ(Attr(s, "STEP"), "2");
  EXPECT_EQ(Attr(s, "LEVEL"), "4") << "a first place grows the chest by two, a second by one";
  // A player away from the hall when the step begins misses it: a penalty.
  s.screen = WaitHall::VILLAGE;
  scheduler_.Advance(Tournaments::STEP_MS);
  EXPECT_EQ(Attr(s, "PENALTY"), "1");
  EXPECT_EQ(Attr(s, "PLACINGS"), "1,2,0,0,0,0");
  // A step's match that never ends counts as missed too.
  s.screen = WaitHall::WAIT;
  scheduler_.Advance(Tournaments::STEP_MS);
  // The step did begin here, with the player seated; only the time limit turns it into a penalty,
  // since MatchFinished is not called.
  scheduler_.Advance(Tournaments::MATCH_LIMIT_MS);
  EXPECT_EQ(Attr(s, "PENALTY"), "2");
  PlayStep(s, 1);
  // Emptied before the last step, so the reward found below must come from the tournament's end.
  news_.clear();
  PlayStep(s, 1);
  EXPECT_EQ(Attr(s, "STEP"), "6");
  EXPECT_EQ(Attr(s, "PLACINGS"), "1,2,0,0,1,1");
  // The chest stood at 4 after the first two steps; two more first places would make it 8, and 7
  // is the cap.
  EXPECT_EQ(Attr(s, "LEVEL"), "7") << "the chest stops at its grandest";
  EXPECT_NE(news_[s.uid].find("<REWARD"), std::string::npos);
  EXPECT_NE(news_[s.uid].find("TYPE=\"TOURNAMENT\""), std::string::npos);
  EXPECT_NE(news_[s.uid].find("CHEST=\"7\""), std::string::npos);
  ASSERT_EQ(store_->FindById(s.uid)->record.progress.rewards.size(), 1u);
  // A late result and another countdown must neither add a step nor grant a second reward.
  tournaments_->MatchFinished(s.uid, 1);
  scheduler_.Advance(Tournaments::STEP_MS);
  EXPECT_EQ(Attr(s, "STEP"), "6") << "an ended tournament takes nothing more";
  EXPECT_EQ(store_->FindById(s.uid)->record.progress.rewards.size(), 1u);
}

// A player who stays in the village misses each step as its countdown runs out. At the limit the
// tournament ends early for them, and the reward is still granted once.
TEST_F(TournamentsTest, ThreePenaltiesEndIt) {
  GameSession& s = Join("Ariane", 12, 10000);
  ASSERT_EQ(Enter(s), RESULT_OK);
  s.screen = WaitHall::VILLAGE;
  for (int i = 0; i < Tournaments::MAX_PENALTIES; ++i) scheduler_.Advance(Tournaments::STEP_MS);
  EXPECT_EQ(Attr(s, "PENALTY"), "3");
  EXPECT_NE(Attr(s, "REMAINING"), "0") << "listed in the hall until the tournament closes";
  EXPECT_EQ(store_->FindById(s.uid)->record.progress.rewards.size(), 1u);
}

TEST_F(TournamentsTest, OnlyJoinedPlayersChatAndGivingUpLeavesForTheHall) {
  GameSession& in = Join("Ariane", 12, 10000);
  GameSession& out = Join("Bruno", 12, 10000);
  ASSERT_EQ(Enter(in), RESULT_OK);
  EXPECT_EQ(tournaments_->Say(out, "Salut").result, RESULT_NOT_NOW);
  EXPECT_EQ(tournaments_->Say(in, "Salut").result, RESULT_OK);
  ASSERT_EQ(lines_.size(), 1u);
  // The only receiver is the speaker: Bruno has not joined, so he neither speaks nor hears.
  EXPECT_EQ(lines_[0], std::to_string(in.uid) + " Ariane: Salut to 1");
  scheduler_.Advance(Tournaments::ANSWER_MS);
  ASSERT_EQ(lines_.size(), 2u) << "a participant answers";
  news_.clear();
  EXPECT_EQ(Run(in, "EXITTOURNAMENT", {{"WH", "GAME"}}), RESULT_OK);
  EXPECT_EQ(in.screen, WaitHall::WAIT);
  EXPECT_NE(news_[in.uid].find("SCR=\"WAIT\""), std::string::npos);
  EXPECT_EQ(Attr(in, "JOINED"), "0");
  // The player is on the waiting screen, where a joined one would be seated when this countdown
  // ends, so the empty list is due to giving up alone.
  scheduler_.Advance(Tournaments::STEP_MS);
  EXPECT_TRUE(matches_.empty()) << "a player who gave up is seated in no step";
  EXPECT_EQ(store_->FindById(in.uid)->record.progress.rewards.size(), 0u) << "a player who gave up wins nothing";
}

}  // namespace
}  // namespace standin
