// The match's own answers for its neighbours' calls: the box order it asks about and the places
// the score boxes fly to.
#include <gtest/gtest.h>

#include "runtime/display/Container.h"
#include "syscode/api/ResultApi.h"
#include "syscode/modules/Modules.h"
#include "velmora/game/Game.h"
#include "velmora/hall/Standings.h"

namespace velmora {
namespace {

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::ResetForTests();
    Standings::Reset();
  }
  void TearDown() override {
    Standings::Reset();
    Game::ResetForTests();
  }

  /// The boxes show `shown`; the match model holds `points`.
  static void Scores(const std::array<double, 3>& shown, const std::array<double, 3>& points) {
    for (int p = 1; p <= 3; ++p) {
      Standings::SetScore(p, shown[static_cast<size_t>(p - 1)]);
      Game::players[static_cast<size_t>(p)].points = points[static_cast<size_t>(p - 1)];
    }
  }
};

TEST_F(HandOverTest, TheBoxOrderChangesOnlyWhenTheNewPointsRankThePlayersOtherwise) {
  struct Case {
    std::array<double, 3> shown, points;
    bool changes;
  };
  const Case cases[] = {
      {{1000, 1000, 1000}, {1000, 1000, 1000}, false},
      {{1000, 1000, 1000}, {1000, 1200, 1000}, true},
      {{3000, 2000, 1000}, {3400, 2200, 1200}, false},
      {{3000, 2000, 1000}, {3000, 2000, 3200}, true},
  };
  for (const Case& c : cases) {
    Scores(c.shown, c.points);
    EXPECT_EQ(Standings::OrderChanges(), c.changes) << c.points[0] << " " << c.points[1] << " " << c.points[2];
  }
}

TEST_F(HandOverTest, AScoreBoxFliesToItsPlaceInTheStripAndAnUnknownBoxToTheOrigin) {
  Standings::currentx[2] = 188;
  Standings::currenty[2] = 0;
  Standings::currentx[3] = 0;
  Standings::currenty[3] = 152;
  EXPECT_EQ(Standings::BoxPlace(2).x, 188);
  EXPECT_EQ(Standings::BoxPlace(3).y, 152);
  EXPECT_EQ(Standings::BoxPlace(0).x, 0);
  EXPECT_EQ(Standings::BoxPlace(4).y, 0);
  EXPECT_EQ(Standings::Box(1), nullptr);
}

// The chat lines written after the match and the mini tournament's news reach the result
// window once its module is loaded: the post-match chat page showed none of them.
TEST_F(HandOverTest, TheResultWindowTakesTheChatLinesAndTheMiniTournamentOnceItsModuleIsLoaded) {
  struct Recorder final : syscode::ResultApi {
    std::vector<std::string> taken;
    void TakeMessage(const rt::Value& tag) override { taken.push_back("MESSAGE " + tag["MSG"].Text()); }
    void TakeMiniTournament(const rt::Value& tag) override { taken.push_back("MINITOUR " + tag["ROUND"].Text()); }
    double TakeLastXpChange() override { return 0; }
    MiniTournamentResult LastMiniTournament() const override { return {}; }
  } recorder;
  syscode::ResultApi* provided = syscode::ResultApi::Get();
  syscode::ResultApi::Provide(&recorder);
  const rt::Value message = rt::Value::MakeRecord({{"FROM", "2"}, {"MSG", "Belle partie !"}});
  const rt::Value round = rt::Value::MakeRecord({{"ROUND", "2"}});
  Game::HandToResultWindow("MESSAGE", message);
  EXPECT_TRUE(recorder.taken.empty()) << "without the result module nothing is handed on";
  syscode::Modules::SetModuleSwf("gameover", std::make_shared<rt::Container>());
  Game::HandToResultWindow("MESSAGE", message);
  Game::HandToResultWindow("MINITOUR", round);
  Game::HandToResultWindow("GAMEOVER", round);
  EXPECT_EQ(recorder.taken, (std::vector<std::string>{"MESSAGE Belle partie !", "MINITOUR 2"}));
  syscode::ResultApi::Provide(provided);
  syscode::Modules::Reset();
}

}  // namespace
}  // namespace velmora
