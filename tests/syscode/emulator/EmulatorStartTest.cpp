// The start modes of the emulator's login and the seam to its match: which modes start a
// match, that match steps follow ready listens only, boosters, the in-game chat line, and the
// robots' timers, which stop when the client leaves the match.
#include "EmulatorFixture.h"

namespace syscode {
namespace {

/// A match flow that seats the client and two robots and records what it is asked.
class RecordingFlow : public RuzaMatchFlow {
 public:
  // Seat 1 shares its object with Ruza::mydata, so gold and used boosters changed through one are
  // seen through the other. The seats must be filled before the loop, which dereferences all
  // three. With map_id WD the screen becomes MAP_WD.
  void StartGame() override {
    calls.push_back("StartGame");
    Ruza::players[1] = Ruza::mydata;
    Ruza::players[2] = std::make_shared<RuzaPlayer>("Robot 1");
    Ruza::players[3] = std::make_shared<RuzaPlayer>("Robot 2");
    for (int seat = 1; seat <= 3; ++seat) Ruza::players[static_cast<size_t>(seat)]->InitGame(seat, 1, 5);
    Ruza::screen = "MAP_" + Ruza::map_id;
  }
  void HandleGamePhase() override {
    calls.push_back("HandleGamePhase");
    // A seat that still has a command keeps it, so a repeated phase does not restart a robot that
    // is waiting to act. With give_commands off, a phase only sends the state.
    for (int seat = 1; give_commands && seat <= 3; ++seat) {
      if (Ruza::players[static_cast<size_t>(seat)]->cmd.empty()) Ruza::SetPlayerCmd(seat, command);
    }
    AnswerAllPlayers();
  }
  // The order of the calls is the order of the tags the tests expect: STATE, PLAYERS, then the
  // general ones. BeginAnswer has to come before the first append, and the sending comes last.
  void AnswerAllPlayers() override {
    Ruza::BeginAnswer();
    Ruza::answer += "<STATE SCR=\"" + Ruza::screen + "\" />" + Ruza::Tag_PLAYERS(Ruza::OwnSeat());
    Ruza::AddGeneralTags();
    Ruza::SendAnswerDelayed(Ruza::MATCH_DELAY_MS);
  }
  void Select(int seat, int area) override { moves.push_back({seat, area}); }
  void SelectMapHelp(const rt::Value&) override { calls.push_back("SelectMapHelp"); }
  void Tip(int seat, int value) override { moves.push_back({seat, value}); }
  void Answer(int seat, int answer) override {
    moves.push_back({seat, answer});
    // Clearing the command lets the next HandleGamePhase hand out a new one. Select and Tip leave
    // theirs in place, so a robot can be made to select again and again on one command.
    Ruza::players[static_cast<size_t>(seat)]->ClearCommand();
  }
  // 0x13 is binary 10011: bits 0, 1 and 4 are set, which stand for areas 1, 2 and 5.
  uint32_t AvailableAreas() const override { return 0x13; }
  int RightAnswer() const override { return right; }
  // From 100 the boosters derive the range 99 to 103 and the average 100.
  int64_t TipRightValue() const override { return 100; }
  std::string HalfRemoved() const override { return "2,3"; }
  std::string AnswerPercents() const override { return "10,20,30,40"; }
  void Leave() override { calls.push_back("Leave"); }

  struct Move {
    // The value is an area, a tip or an answer, depending on the method that recorded it.
    int seat, value;
  };
  std::vector<std::string> calls;
  std::vector<Move> moves;
  bool give_commands = false;
  std::string command = "ANSWER";
  int right = 2;
};

class EmulatorStartTest : public EmulatorFixture {
 protected:
  // The base set-up comes first and the flow is put in afterwards, before any test connects.
  // Ruza::match owns it and flow merely points to it, so flow must not be used once match has been
  // reset.
  void SetUp() override {
    EmulatorFixture::SetUp();
    auto owned = std::make_unique<RecordingFlow>();
    flow = owned.get();
    Ruza::match = std::move(owned);
  }
  size_t Count(const std::string& call) const { return std::count(flow->calls.begin(), flow->calls.end(), call); }
  RecordingFlow* flow = nullptr;
};

// The login is answered inside Connect, so the calls and the screen can be checked without running
// the loop. MINITOURNAMENT changes the screen without starting a match, and SKIPWAITHALL with "0"
// counts as off.
TEST_F(EmulatorStartTest, TestModesStartAMatchAtLogin) {
  struct Case {
    const char* name;
    const char* value;
    bool match;
    const char* screen;
  };
  const std::vector<Case> cases = {
      {"TESTMODE", "GAME", true, "MAP_WD"},    {"TESTMODE", "MTGAME", true, "MAP_WD"},
      {"SKIPWAITHALL", "1", true, "MAP_WD"},   {"TESTMODE", "MINITOURNAMENT", false, "MINITOUR"},
      {"TESTMODE", "OTHER", false, "VILLAGE"}, {"SKIPWAITHALL", "0", false, "VILLAGE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // The link is stopped, the recorded calls are cleared and the whole parameter record is
    // replaced, so that neither a session nor a switch of the previous case reaches the next.
    Comm::StopCommunication("next case");
    flow->calls.clear();
    Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}, {c.name, c.value}});
    Comm::Connect();
    EXPECT_EQ(Count("StartGame"), c.match ? 1u : 0u);
    EXPECT_EQ(Ruza::screen, c.screen);
  }
}

TEST_F(EmulatorStartTest, AMatchStepsOnReadyListensAndReadyCommandsOnly) {
  Config::semuparams.Set("TESTMODE", "MTGAME");
  Comm::Connect();
  EXPECT_EQ(Count("HandleGamePhase"), 1u) << "the first listen reports ready";
  const Delivered& first = NextListen();
  // The answer's time is compared with the bare delay, which holds because the test clock starts
  // at zero and Connect itself takes no time on it.
  EXPECT_EQ(first.at, Ruza::MATCH_DELAY_MS);
  EXPECT_EQ(first.names, "L STATE PLAYERS GAMEPARAMS MYDATA QCATS FEATURES GAMEPARAMS");
  // YOU lists the client's seat and then the other two. MINITOUR="1" comes from the MTGAME mode.
  EXPECT_NE(first.text.find(R"(YOU="1,2,3" GAMEID="1" ROOM="1" RULES="0,0" MINITOUR="1"/>)"), std::string::npos)
      << first.text;
  EXPECT_EQ(Sys::screen, "MAP_WD");

  EXPECT_EQ(Count("HandleGamePhase"), 2u) << "the module's next listen is ready too";

  // A listen that is not ready waits for the client's ready command.
  module->ready = false;
  // The second ready listen has already stepped the match and its answer is still to come. This
  // delivers it; the listen that follows is the first one not ready, so the steps are counted from
  // here.
  NextListen();
  const size_t steps = Count("HandleGamePhase");
  loop.RunFor(3000);
  EXPECT_EQ(Count("HandleGamePhase"), steps);
  Comm::Ready();
  EXPECT_EQ(Count("HandleGamePhase"), steps + 1);
}

TEST_F(EmulatorStartTest, BoostersAnswerFromTheQuestionAndCostGold) {
  Config::semuparams.Set("TESTMODE", "GAME");
  Comm::Connect();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"RANGE", "99,100,101,102,103"}, {"AVERAGE", "100"}, {"HALF", "2,3"}, {"ANSWERS", "10,20,30,40"}};
  // The running total starts from the gold at login and drops by HELP_PRICE for each booster, so a
  // double or missing charge shows at the booster that caused it.
  int64_t gold = Ruza::mydata->golds;
  for (const auto& [help, result] : cases) {
    SCOPED_TRACE(help);
    const Answered answered = Command("HELP", {{"HELP", help}});
    EXPECT_NE(answered.text.find("<HELP HELP=\"" + help + "\" RESULT=\"" + result + "\"/>"), std::string::npos)
        << answered.text;
    gold -= Ruza::HELP_PRICE;
    EXPECT_EQ(Ruza::mydata->golds, gold);
  }
  // 15 is 1 + 2 + 4 + 8: four different boosters have set four bits.
  EXPECT_EQ(Ruza::mydata->usedhelps, 15);
  EXPECT_TRUE(Ruza::mydata->help_used_range && Ruza::mydata->help_used_half);
  // An unknown booster is answered with NONE and 0 and leaves the gold as it was.
  EXPECT_NE(Command("HELP", {{"HELP", "AIRBORNE"}}).text.find(R"(<HELP HELP="NONE" RESULT="0"/>)"), std::string::npos);
  EXPECT_EQ(Ruza::mydata->golds, gold);
}

TEST_F(EmulatorStartTest, MovesGoToTheClientsSeatAndTheChatLineIsQueued) {
  Config::semuparams.Set("TESTMODE", "GAME");
  // With the module not ready, the login's listens do not step the match, so the recorded moves
  // come from the commands below.
  module->ready = false;
  LogIn();
  Command("SELECT", {{"AREA", "5"}});
  Command("TIP", {{"TIP", "x"}});
  ASSERT_EQ(flow->moves.size(), 2u);
  EXPECT_EQ(flow->moves[0].seat, 1);
  EXPECT_EQ(flow->moves[0].value, 5);
  EXPECT_EQ(flow->moves[1].value, 0) << "a tip that is no number counts as 0";

  Command("MESSAGE", {{"TEXT", "Bien joué & <bravo>"}});
  // The chat line travels in the next listen answer, not in the answer to MESSAGE. Parsing it back
  // shows that & and the angle brackets were escaped once; FROM is the client's seat.
  const Delivered& line = NextListen();
  pugi::xml_document doc;
  ASSERT_TRUE(CommMessage::Parse(line.text, doc)) << line.text;
  const pugi::xml_node tag = CommMessage::Root(doc).child("MESSAGE");
  EXPECT_STREQ(tag.attribute("FROM").value(), "1") << line.text;
  EXPECT_EQ(std::string(tag.attribute("MSG").value()), "Bien joué & <bravo>");
}

TEST_F(EmulatorStartTest, RobotsAnswerAfterThreeToEightSecondsAndStopWhenTheClientLeaves) {
  Config::semuparams.Set("TESTMODE", "GAME");
  flow->give_commands = true;
  Comm::Connect();
  ASSERT_TRUE(Wait([] { return Sys::screen == "MAP_WD"; }));
  // The time is read when the client shows the map. The checks leave 10 ms below the minimum and
  // 100 ms above the spread, since this moment need not match the start of the timers exactly.
  const int64_t given = loop.NowMs();
  loop.RunFor(Ruza::ROBOT_MIN_MS - 10);
  EXPECT_TRUE(flow->moves.empty()) << "no robot answers within 3 s";
  ASSERT_TRUE(Wait([&] { return flow->moves.size() >= 2; }, Ruza::ROBOT_SPREAD_MS + 100));
  EXPECT_LT(loop.NowMs() - given, Ruza::ROBOT_MIN_MS + Ruza::ROBOT_SPREAD_MS);
  for (const auto& move : flow->moves) EXPECT_NE(move.seat, 1) << "the client's seat is not played";

  // The robots have their next commands; the client leaves before they act: they stay still.
  ASSERT_TRUE(Wait([] { return Ruza::players[2]->commandstarted && Ruza::players[3]->commandstarted; }));
  // Both robots have a running command at this point, so any move recorded from here on would come
  // from a timer that outlived the match.
  flow->moves.clear();
  const size_t left = Count("Leave");
  Command("CLOSEGAME");
  EXPECT_EQ(Count("Leave"), left + 1);
  // The shortest wait plus the full spread is the longest a robot may take, so a timer still alive
  // would have fired by the end of it.
  loop.RunFor(Ruza::ROBOT_MIN_MS + Ruza::ROBOT_SPREAD_MS);
  EXPECT_TRUE(flow->moves.empty());
}

TEST_F(EmulatorStartTest, ARobotKnowsSixAnswersInTenAndOtherwiseSaysOneOrFour) {
  Config::semuparams.Set("TESTMODE", "GAME");
  Comm::Connect();
  ASSERT_TRUE(Wait([] { return Sys::screen == "MAP_WD"; }));
  int right = 0;
  constexpr int ROUNDS = 2000;
  for (int i = 0; i < ROUNDS; ++i) {
    // The right answer alternates between 1 and 3 to reach both wrong ones: 4 when 1 is right, 1
    // when 3 is right. A wrong answer thus never equals the right one and the count stays exact.
    flow->right = i % 2 == 0 ? 1 : 3;
    // The flow clears the command with each answer, so it is set anew in every round.
    Ruza::SetPlayerCmd(2, "ANSWER");
    Ruza::RobotAction(2);
    const int answer = flow->moves.back().value;
    if (answer == flow->right) {
      ++right;
    } else {
      EXPECT_EQ(answer, flow->right == 1 ? 4 : 1);
    }
  }
  // Over 2000 rounds the share scatters by about 0.011 around 0.6, so a tolerance of 0.05 is more
  // than four times that and chance hardly fails the test.
  EXPECT_NEAR(static_cast<double>(right) / ROUNDS, 0.6, 0.05);

  Ruza::SetPlayerCmd(2, "SELECT", {{"AVAILABLE", "000013"}});
  // One SELECT command serves all 200 actions. Only the last 200 moves are looked at, because the
  // list still begins with the answers from above; 000013 is hexadecimal and allows areas 1, 2 and
  // 5.
  for (int i = 0; i < 200; ++i) Ruza::RobotAction(2);
  for (size_t i = flow->moves.size() - 200; i < flow->moves.size(); ++i) {
    const int area = flow->moves[i].value;
    EXPECT_TRUE(area == 1 || area == 2 || area == 5) << area;
  }
  EXPECT_EQ(Ruza::players[2]->tag_cmd, R"(<CMD CMD="SELECT" AVAILABLE="000013" TO="150000" />)");
}

TEST_F(EmulatorStartTest, WithoutAFlowTheTestModeStaysInTheVillage) {
  // This destroys the flow, so the test does not touch the flow pointer again. With no flow to
  // start, the GAME mode falls back to the village.
  Ruza::match.reset();
  Config::semuparams.Set("TESTMODE", "GAME");
  LogIn();
  EXPECT_EQ(Sys::screen, "VILLAGE");
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

TEST_F(EmulatorStartTest, TheMatchStateIsWrittenInItsCodes) {
  Config::semuparams.Set("TESTMODE", "GAME");
  LogIn();
  // The seats exist only after the login has started the match, so they are changed after LogIn.
  Ruza::players[2]->points = 1400;
  Ruza::players[3]->base = 12;
  Ruza::players[3]->basestate = 2;
  Ruza::players[1]->selection = 5;
  Ruza::mydata->usedhelps = 9;
  RuzaMatchState war;
  war.state = RuzaMatchState::STATE_WAR;
  war.round = 2;
  war.phase = 3;
  war.lpnum = 1;
  war.nextplayer = 2;
  war.defender = 3;
  war.warorder = "123231";
  // Each area becomes two hexadecimal digits. The first number is the low digit; the points give
  // the high one, with 1000 as 1, 400 as 2, 300 as 3 and 200 as 4; the flag adds 8 to it. So {2,
  // 400, true} is A2, {3, 1000, false} is 13 and an empty area is 00.
  war.areas = {{2, 400, true}, {0, 0, false}, {3, 1000, false}, {1, 200, false}, {1, 300, false}};
  war.availableareas = 0x13;
  // ST joins state, round and phase. SEL and B hold two hexadecimal digits per seat: area 5 of
  // seat 1 gives 050000, and seat 3 with base 12 and state 2 gives 2 * 64 + 12 = 140, which is 8C.
  EXPECT_EQ(Ruza::Tag_STATE(war), R"(<STATE SCR="MAP_WD" ST="4,2,3" CP="1,2,3" HC="123" CHS="0,0,0" WO="123231" )"
                                  R"(PTS="0,1400,0" SEL="050000" B="00008C" A="A200134131" AA="000013" UH="9" />)");

  // The copy still has its defender and war order. Their absence from the text therefore follows
  // from the state, not from empty fields.
  RuzaMatchState spread = war;
  spread.state = RuzaMatchState::STATE_FREE_AREAS;
  spread.freeareas_win_order = "21";
  const std::string text = Ruza::Tag_STATE(spread);
  EXPECT_NE(text.find(R"( CP="1,2" )"), std::string::npos) << text;
  EXPECT_EQ(text.find(" WO="), std::string::npos);
  EXPECT_NE(text.find(R"( FAO="21" />)"), std::string::npos) << "the free-area order closes the tag";
}

}  // namespace
}  // namespace syscode
