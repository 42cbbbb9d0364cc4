// The stand-in's mini tournament: its room in the hall and its countdown, the rounds with the
// player's own game as a match and the robots' games played out, the winners going on, the
// bracket sent to the players on its screen, the prizes, and the way back after a result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "standin/MiniTournaments.h"
#include "standin/PlayerTags.h"

namespace standin {
namespace {

using Mini = MiniTournaments;

class MiniTournamentsTest : public PeopleFixture {
 protected:
  void SetUp() override {
    PeopleFixture::SetUp();
    mini_ = std::make_unique<Mini>(
        *store_, clock_, scheduler_, [this](int64_t uid, std::string e) { Tell(uid, e); }, [](const std::string&) {},
        7);
    mini_->SetMatches([this](int64_t uid) { return SessionOf(uid); },
                      [this](GameSession& s, const GameRoom& room) {
                        EXPECT_EQ(room.id, Mini::ROOM_ID);
                        s.screen = "MAP_WD";
                        playing_.insert(s.uid);
                        ++matches_[s.uid];
                      },
                      [this](int64_t uid, Mini::Game& game) {
                        if (!playing_.contains(uid)) return false;
                        game.state = Mini::WAR;
                        return true;
                      });
  }
  GameSession& Enter(const std::string& name) {
    GameSession& s = Join(name);
    EXPECT_EQ(mini_->Enter(s).result, RESULT_OK);
    return s;
  }
  void Advance(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 500) scheduler_.Advance(500);
  }
  /// Runs the clock until the current round's games but the player's are over.
  void PlayRobots() {
    for (int i = 0; i < 200 && mini_->state() == Mini::RUNNING; ++i) {
      int open = 0;
      for (const Mini::Game& g : mini_->games(mini_->currentround())) open += g.state != Mini::DONE && !g.player;
      if (open == 0) return;
      Advance(Mini::STEP_MS);
    }
  }
  /// The player's game of the round, and the placings that give the player that place.
  std::array<int, 3> Placings(int64_t uid, int place) {
    for (const Mini::Game& g : mini_->games(mini_->currentround()))
      if (g.player == uid) {
        std::array<int, 3> placings{};
        int other = 1;
        for (int n = 1; n <= 3; ++n) {
          if (other == place) ++other;
          placings[size_t(n - 1)] = n == g.own_seat ? place : other++;
        }
        return placings;
      }
    ADD_FAILURE() << "no game of the player in round " << mini_->currentround();
    return {};
  }
  Mini::Over Finish(GameSession& s, int place) {
    const Mini::Over over = mini_->MatchOver(s.uid, Placings(s.uid, place));
    playing_.erase(s.uid);
    EXPECT_TRUE(mini_->BackFromResult(s));
    return over;
  }
  static std::string Attr(const std::string& text, const std::string& name) {
    const size_t at = text.find(" " + name + "=\"");
    if (at == std::string::npos) return "?";
    const size_t from = at + name.size() + 3;
    return text.substr(from, text.find('"', from) - from);
  }

  std::unique_ptr<Mini> mini_;
  std::map<int64_t, int> matches_;
  std::set<int64_t> playing_;
};

TEST_F(MiniTournamentsTest, TheRoomCountsDownFromTheFirstEntryAndClosesWhileItRuns) {
  EXPECT_EQ(Attr(mini_->RoomElement(), "TYPE"), "10");
  EXPECT_EQ(Attr(mini_->RoomElement(), "REMAINING"), "20");
  GameSession& anne = Enter("Anne");
  Advance(5000);
  EXPECT_EQ(Attr(mini_->RoomElement(), "REMAINING"), "15");
  EXPECT_EQ(Attr(mini_->RoomElement(), "PLAYERS"), "1");
  // Leaving stops the countdown; the next entry starts it anew.
  mini_->Leave(anne);
  Advance(Mini::START_MS);
  EXPECT_EQ(mini_->state(), Mini::OPEN);
  GameSession& bruno = Enter("Bruno");
  Advance(Mini::START_MS);
  EXPECT_EQ(mini_->state(), Mini::RUNNING);
  EXPECT_EQ(bruno.screen, Mini::SCREEN);
  EXPECT_EQ(Attr(mini_->RoomElement(), "CLOSED"), "2");
  GameSession late;
  late.uid = 99;
  EXPECT_EQ(mini_->Enter(late).result, RESULT_NOT_NOW);
}

TEST_F(MiniTournamentsTest, AWinnerPlaysEachRoundAsAMatchAndTheFinalPaysItsPrize) {
  GameSession& s = Enter("Anne");
  const int64_t xp = store_->FindById(s.uid)->record.xp;
  Advance(Mini::START_MS);
  ASSERT_EQ(mini_->games(1).size(), 9u);
  const std::string bracket = news_[s.uid];
  EXPECT_EQ(Attr(bracket, "STATE"), "2");
  EXPECT_NE(bracket.find("NAME=\"Anne\""), std::string::npos) << "the player has a seat";
  Advance(Mini::MATCH_DELAY_MS);
  EXPECT_EQ(matches_[s.uid], 1);
  // On the match's screen no bracket goes out.
  news_.clear();
  PlayRobots();
  EXPECT_TRUE(news_[s.uid].empty());
  EXPECT_EQ(mini_->state(), Mini::RUNNING) << "the round waits for the player's match";

  const int64_t prizes[] = {0, 0, 0, 4000};
  for (int round = 1; round <= Mini::ROUNDS; ++round) {
    ASSERT_EQ(mini_->currentround(), round);
    EXPECT_EQ(matches_[s.uid], round);
    const Mini::Over over = Finish(s, round < Mini::ROUNDS ? 1 : 2);
    EXPECT_EQ(over.round, round);
    EXPECT_EQ(over.finished, round == Mini::ROUNDS);
    EXPECT_EQ(over.prize_xp, prizes[round]);
    EXPECT_EQ(s.screen, Mini::SCREEN);
    PlayRobots();
    for (int i = 0; i < 10 && mini_->state() == Mini::RUNNING; ++i) scheduler_.Advance(500);
    if (round < Mini::ROUNDS) {
      EXPECT_EQ(mini_->state(), Mini::WAITING);
      EXPECT_EQ(Attr(mini_->Tags(s.uid), "REMAINING"), "15");
      // Only the winners go on, three to a game.
      Advance(Mini::NEXT_ROUND_MS + Mini::MATCH_DELAY_MS);
      std::set<int64_t> winners;
      for (const Mini::Game& g : mini_->games(round))
        for (const Mini::Seat& seat : g.seats)
          if (seat.placing == 1) winners.insert(seat.id);
      ASSERT_EQ(mini_->games(round + 1).size(), winners.size() / 3);
      for (const Mini::Game& g : mini_->games(round + 1))
        for (const Mini::Seat& seat : g.seats) EXPECT_TRUE(winners.contains(seat.id)) << seat.name;
    }
  }
  EXPECT_EQ(mini_->state(), Mini::FINISHED);
  EXPECT_EQ(Attr(mini_->Tags(s.uid), "STATE"), "3");
  EXPECT_EQ(Attr(mini_->Tags(s.uid), "IAMOUT"), "1");
  EXPECT_EQ(store_->FindById(s.uid)->record.xp, xp + 4000);
  // Second in the final: one silver cup, in the player record and in the store.
  const Player& anne = *store_->FindById(s.uid);
  EXPECT_EQ(anne.record.mtcups, (std::array<int64_t, 3>{0, 1, 0}));
  EXPECT_NE(PlayerTags::MyData(anne, 0).find("MTCUPS=\"0,1,0\""), std::string::npos);
  EXPECT_EQ(PlayerRecord::FromJson(anne.record.ToJson()).mtcups, anne.record.mtcups);
  // Leaving the finished tournament opens the room for the next one.
  mini_->Leave(s);
  EXPECT_EQ(mini_->state(), Mini::OPEN);
}

TEST_F(MiniTournamentsTest, APlayerOutFollowsTheRobotsRoundsOnTheBracketToTheEnd) {
  GameSession& s = Enter("Anne");
  Advance(Mini::START_MS + Mini::MATCH_DELAY_MS);
  const Mini::Over over = Finish(s, 3);
  EXPECT_TRUE(over.finished);
  EXPECT_EQ(over.prize_xp, Mini::PRIZES[1][3]);
  EXPECT_EQ(store_->FindById(s.uid)->record.mtcups, (std::array<int64_t, 3>{})) << "cups go to the final's players";
  news_.clear();
  for (int i = 0; i < 300 && mini_->state() != Mini::FINISHED; ++i) Advance(Mini::STEP_MS);
  ASSERT_EQ(mini_->state(), Mini::FINISHED);
  EXPECT_EQ(matches_[s.uid], 1) << "no later match for a player who is out";
  // Each step went out; every game has one place of each, and the final one game.
  EXPECT_GT(std::count(news_[s.uid].begin(), news_[s.uid].end(), '\n'), 30);
  ASSERT_EQ(mini_->games(3).size(), 1u);
  for (int r = 1; r <= Mini::ROUNDS; ++r)
    for (const Mini::Game& g : mini_->games(r)) {
      std::multiset<int> places;
      for (const Mini::Seat& seat : g.seats) places.insert(seat.placing);
      EXPECT_EQ(places, (std::multiset<int>{1, 2, 3})) << "round " << r;
    }
  EXPECT_EQ(Attr(mini_->Tags(s.uid), "IAMOUT"), "1");
  // Its player went away without leaving: the ended tournament stays only for a while, then a new
  // one takes entries.
  Advance(Mini::ENDED_KEPT_MS - Mini::STEP_MS);
  EXPECT_EQ(mini_->state(), Mini::FINISHED);
  Advance(Mini::STEP_MS);
  EXPECT_EQ(mini_->state(), Mini::OPEN);
  Enter("Bruno");
}

TEST_F(MiniTournamentsTest, AMatchThatVanishesIsPlayedOutByTheRobots) {
  GameSession& s = Enter("Anne");
  Advance(Mini::START_MS + Mini::MATCH_DELAY_MS);
  playing_.erase(s.uid);  // gone without its game over, in the midst of a war
  for (int i = 0; i < 300 && mini_->state() == Mini::RUNNING; ++i) Advance(Mini::STEP_MS);
  EXPECT_EQ(mini_->state(), Mini::WAITING) << "the round ends all the same";
}

}  // namespace
}  // namespace standin
