// The emulated mini tournament: the rounds and their games, the countdowns in the seconds that
// the bracket reads, the names of each seat, playing through to a later round, the rooms that
// open and close, and its start from the login's test mode and the emulator's own command.
#include <set>

#include "EmulatorFixture.h"
#include "rules/SeededRandom.h"

namespace syscode {
namespace {

// Drives the tournament object directly, without a session. Time is the number that the test
// passes in, so each countdown can be hit to the millisecond.
class MinitourTest : public ::testing::Test {
 protected:
  // Every function made here draws from the same seeded generator, so successive calls continue
  // one repeatable sequence.
  RuzaMinitour::Random Chance() {
    return [this] { return random.NextDouble(); };
  }
  /// The tags of the tournament, each read as the client's tag loop reads a tag.
  std::vector<rt::Value> Read(const std::string& name) {
    pugi::xml_document doc;
    EXPECT_TRUE(CommMessage::Parse(tour.Tags(*tour.FindRoom(10)), doc));
    std::vector<rt::Value> tags;
    for (const pugi::xml_node& node : CommMessage::Root(doc).children())
      if (node.name() == name) tags.push_back(Util::XMLTagToObject(node));
    return tags;
  }
  // Reads the first MINITOUR tag; at() throws when the tournament sends none.
  std::string Tour(const char* attribute) { return Util::StringVal(Read("MINITOUR").at(0)[attribute]); }
  /// Updates every two seconds until the state is reached.
  bool RunTo(int state, int round, int limit = 1000) {
    // The state is tested before time moves, so a state already reached costs nothing. As the
    // clock stays where it stops, the next call goes on from there; the default limit covers
    // 2,000,000 ms.
    for (int i = 0; i < limit; ++i) {
      if (tour.state() == state && tour.currentround() == round) return true;
      now += 2000;
      tour.Update(now, Chance());
    }
    return false;
  }

  rules::SeededRandom random{77};
  RuzaMinitour tour;
  int64_t now = 0;
  // The client's player, whose id must not turn up among the drawn opponents; the first test
  // counts it exactly once.
  const RuzaMinitour::Player own{4242, "Joueur"};
};

TEST_F(MinitourTest, ATournamentCountsDownInSecondsAndDrawsNineGamesOfThreeNamedPlayers) {
  tour.Start(now, 1, 1, own, Chance());
  ASSERT_EQ(tour.players().size(), 27u);
  EXPECT_EQ(std::count_if(tour.players().begin(), tour.players().end(), [&](auto& p) { return p.id == own.id; }), 1);
  EXPECT_EQ(Tour("STATE"), "1");
  EXPECT_EQ(Tour("CURRENTROUND"), "0");
  EXPECT_EQ(Tour("PLAYING"), "0");
  EXPECT_EQ(Tour("REMAINING"), "5") << "seconds, as the bracket's countdown reads them";
  EXPECT_TRUE(Read("MTGAME").empty());

  // With 1 ms left of the 5000 the tag still says 1, so seconds are rounded up. The round begins
  // at exactly 5000.
  now += 4999;
  tour.Update(now, Chance());
  EXPECT_EQ(Tour("REMAINING"), "1");
  now += 1;
  tour.Update(now, Chance());
  EXPECT_EQ(Tour("STATE"), "2");
  EXPECT_EQ(Tour("CURRENTROUND"), "1");
  EXPECT_EQ(Tour("PLAYING"), "0");
  EXPECT_EQ(Tour("REMAINING"), "");
  const std::vector<rt::Value> games = Read("MTGAME");
  ASSERT_EQ(games.size(), 9u);
  // Ids go into a set, so 27 entries after nine games of three prove that nobody was drawn twice.
  std::set<std::string> everyone;
  int own_games = 0;
  for (const rt::Value& g : games) {
    EXPECT_EQ(Util::StringVal(g["S"]).substr(0, 3), "11,");
    for (int n = 1; n <= 3; ++n) {
      const std::string seat = "P" + std::to_string(n);
      EXPECT_FALSE(Util::StringVal(g[seat + "NAME"]).empty());
      EXPECT_EQ(Util::StringVal(g[seat + "PTS"]), "0,0");
      everyone.insert(Util::StringVal(g[seat + "ID"]));
    }
    // Adds one for each game that is marked as the client's own.
    own_games += !Util::StringVal(g["IAM"]).empty();
  }
  EXPECT_EQ(everyone.size(), 27u);
  EXPECT_EQ(own_games, 1);
  // The number of players in play is still 0 in the update that draws the round and reaches 27
  // only with the next one.
  now += 2000;
  tour.Update(now, Chance());
  EXPECT_EQ(Tour("PLAYING"), "27");
}

TEST_F(MinitourTest, TheWinnersOfEachThreeGamesMeetInTheNextRoundUntilTheFinal) {
  tour.Start(now, 1, 1, own, Chance());
  ASSERT_TRUE(RunTo(RuzaMinitour::RUNNING, 1));
  ASSERT_TRUE(RunTo(RuzaMinitour::WAITING, 1));
  EXPECT_EQ(Tour("REMAINING"), "7");
  // Winners are gathered in the order of the games, because the next round seats them in that
  // order.
  std::vector<int> winners;
  for (const auto& g : tour.games(1)) {
    EXPECT_EQ(g.state, RuzaMinitour::DONE);
    for (const auto& s : g.seats)
      if (s.placing == 1) winners.push_back(s.player);
  }
  ASSERT_EQ(winners.size(), 9u);
  ASSERT_TRUE(RunTo(RuzaMinitour::RUNNING, 2));
  ASSERT_EQ(tour.games(2).size(), 3u);
  // Three neighbouring games feed one game of the next round: seat index 2 of game index 1 takes
  // winners[5], the winner of the sixth game.
  for (size_t g = 0; g < 3; ++g)
    for (size_t s = 0; s < 3; ++s) EXPECT_EQ(tour.games(2)[g].seats[s].player, winners[g * 3 + s]);
  ASSERT_TRUE(RunTo(RuzaMinitour::FINISHED, 3));
  ASSERT_EQ(tour.games(3).size(), 1u);
  // The last MTGAME tag is the final. Its state is kept and compared after another minute of
  // updates, which must not change a finished tournament.
  const std::string final_state = Util::StringVal(Read("MTGAME").back()["S"]);
  now += 60000;
  tour.Update(now, Chance());
  EXPECT_EQ(Tour("STATE"), "3");
  EXPECT_EQ(Util::StringVal(Read("MTGAME").back()["S"]), final_state);
}

TEST_F(MinitourTest, StartingInTheFinalPlaysTheEarlierRoundsThrough) {
  // The third argument is the round to start in. The nine games of round 1 and the three of round
  // 2 are played out at once, which gives the twelve finished games below, and the final waits for
  // its countdown.
  tour.Start(now, 1, 3, own, Chance());
  EXPECT_EQ(Tour("STATE"), "1");
  EXPECT_EQ(Tour("CURRENTROUND"), "2");
  EXPECT_EQ(Tour("REMAINING"), "3");
  const std::vector<rt::Value> games = Read("MTGAME");
  ASSERT_EQ(games.size(), 12u);
  for (const rt::Value& g : games) EXPECT_EQ(Util::StringVal(g["S"]).substr(0, 3), "16,");
}

TEST_F(MinitourTest, AWarStartGivesEveryGame2200PointsEach) {
  // The second argument selects the state in which the games begin; here it is the war.
  tour.Start(now, 4, 1, own, Chance());
  ASSERT_TRUE(RunTo(RuzaMinitour::RUNNING, 1));
  for (const auto& g : tour.games(1)) {
    EXPECT_EQ(g.state, RuzaMinitour::WAR);
    for (const auto& s : g.seats) EXPECT_EQ(s.points, 2200);
  }
}

TEST_F(MinitourTest, ThreeEqualScoresPlaceTheFirstSeatsAhead) {
  RuzaMinitour::Game g;
  // Three equal scores of 1500 are parted by extra points: seat 1 rises to 1520 and the placings
  // follow the seat order.
  for (auto& s : g.seats) s.points = 1500;
  RuzaMinitour::Placings(g);
  EXPECT_EQ(g.seat(1).placing, 1);
  EXPECT_EQ(g.seat(2).placing, 2);
  EXPECT_EQ(g.seat(3).placing, 3);
  EXPECT_EQ(g.seat(1).points, 1520);
  // Now only seats 2 and 3 are level at 1200. The earlier one gets 10 points and wins with 1210,
  // while seat 1 comes third with 900. All three scores are set anew because the first call
  // changed them.
  g.seat(1).points = 900, g.seat(2).points = 1200, g.seat(3).points = 1200;
  RuzaMinitour::Placings(g);
  EXPECT_EQ(g.seat(2).points, 1210);
  EXPECT_EQ(g.seat(2).placing, 1);
  EXPECT_EQ(g.seat(1).placing, 3);
}

TEST_F(MinitourTest, TheFirstRoomListingTogglesTheRoomsThatTheRunsAgeHasPassed) {
  pugi::xml_document doc;
  ASSERT_TRUE(CommMessage::Parse(tour.RoomTags(6500, Chance()), doc));
  std::vector<std::string> closed, remaining;
  for (const pugi::xml_node& room : CommMessage::Root(doc).children("GAMEROOM")) {
    EXPECT_STREQ(room.attribute("TYPE").value(), "10");
    closed.push_back(room.attribute("CLOSED").value());
    remaining.push_back(room.attribute("REMAINING").value());
  }
  // At an age of 6500 ms the first two rooms have been toggled and the last two have not. The
  // third has 500 ms to go, which rounds up to 1 second.
  EXPECT_EQ(closed, (std::vector<std::string>{"0", "0", "2", "2"}));
  EXPECT_EQ(remaining[2], "1");  // 500 ms left
  EXPECT_EQ(remaining[3], "4");
  EXPECT_GE(std::stoi(remaining[0]), 5);
}

class EmulatorMinitourTest : public EmulatorFixture {};

TEST_F(EmulatorMinitourTest, TheLoginTestModeShowsTheTournamentOfThe2kRoom) {
  Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}, {"TESTMODE", "MINITOURNAMENT"}});
  Config::semumissions = rt::Value::MakeRecord({{"MISSIONS", "7,3,1"}});
  LogIn();
  // The reference is used only before the wait below, during which the list may grow and move its
  // elements.
  const Delivered& first = listens.front();
  EXPECT_NE(first.text.find("<STATE SCR=\"MINITOUR\""), std::string::npos) << first.text;
  EXPECT_NE(first.text.find("<MINITOUR NAME=\"2k\" GPARAMS=\"1,15,4\" ENTRYGOLDS=\"2000\""), std::string::npos);
  EXPECT_NE(first.text.find("MISSIONS=\"7,3,1\""), std::string::npos) << "the configured mission sets";
  EXPECT_EQ(Sys::screen, "MINITOUR");
  // The first answer comes during the countdown, when no games are drawn yet, so their tags have
  // to be waited for on the virtual clock.
  EXPECT_TRUE(Wait([&] { return listens.back().text.find("<MTGAME") != std::string::npos; }, 20000));
  // The fixture's TearDown does not reset the mission sets, so they are cleared here to keep them
  // out of later tests.
  Config::semumissions = rt::Value::MakeRecord();
}

TEST_F(EmulatorMinitourTest, TheEmulatorsOwnCommandStartsATournament) {
  LogIn();
  EXPECT_EQ(Command("SEMUSTARTMINITOUR").result, 0);
  // The tournament must show up within three listen answers; an empty result means that none of
  // them held it. The blank after the name keeps longer tag names from matching.
  EXPECT_NE(ListenHolding("<MINITOUR ", 3), "");
  EXPECT_EQ(Ruza::screen, "MINITOUR");
  EXPECT_EQ(Ruza::minitour.state(), RuzaMinitour::WAITING);
}

}  // namespace
}  // namespace syscode
