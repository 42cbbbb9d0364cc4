// The plug between the server link and the emulator: the hand-over, the answer headers, the
// single reply timer with its delays, replacement of an answer not yet delivered, the error
// answer and the resting keep-alive.
#include "EmulatorFixture.h"

namespace syscode {
namespace {

using EmulatorPlugTest = EmulatorFixture;

// Nothing runs the loop between Connect and the first checks, so the session id and the logged-in
// state can only come from an answer given inside the send. The first listen is already pending by
// then, and its answer waits on the reply timer.
TEST_F(EmulatorPlugTest, LogsInToTheVillageAndAnswersListensOnTheReplyTimer) {
  Comm::Connect();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().channel, "C");
  EXPECT_TRUE(requests.front().text.starts_with("<C CID=\"\" MN=\"0\"")) << requests.front().text;
  EXPECT_EQ(Comm::connstate, LinkSession::STATE_LOGGED_IN) << "the login is answered inside the send";
  EXPECT_EQ(Comm::connid, "000100000002");
  EXPECT_TRUE(Comm::listening);

  // 49 ms and then 2 ms more put the checks on both sides of the 50 ms delay: an early answer
  // fails the first check and a late one the second.
  loop.RunFor(49);
  EXPECT_TRUE(listens.empty()) << "the first answer waits 0.05 s";
  loop.RunFor(2);
  ASSERT_EQ(listens.size(), 1u);
  // GAMEPARAMS stands twice in the first answer, and the order of the names is checked as well as
  // their presence.
  EXPECT_EQ(listens[0].names, "L STATE GAMEPARAMS MYDATA QCATS FEATURES GAMEPARAMS");
  EXPECT_NE(listens[0].text.find(R"(<L CID="000100000002" MN="0" R="0"/>)"), std::string::npos) << listens[0].text;

  // The module listens again at once; later answers come every 2 s with the screen only.
  const Delivered& second = NextListen();
  EXPECT_EQ(second.names, "L STATE");
  // The delay counts from the sending of the second listen (index 1), not from the delivery of the
  // first answer.
  EXPECT_EQ(second.at - ListenSentAt(1), Ruza::WAITING_DELAY_MS);
  EXPECT_NE(second.text.find(R"(MN="1")"), std::string::npos) << "the header carries the last listen's number";
  EXPECT_TRUE(lost.empty());
}

// The parameters, the player and the features are filled in before LogIn, because the player
// record and the first answer are built from them during the login. The checks then read the
// client's own data, so they cover the writing and the parsing of a tag together.
TEST_F(EmulatorPlugTest, EveryTagOfTheLoginIsReadByTheClient) {
  Config::semuparams.Set("IAM", "Moi");
  Config::semuplayers.insert_or_assign(
      "Moi", rt::Value::MakeRecord({{"NAME", "Moi"}, {"ID", "77"}, {"XPPOINTS", "3500"}, {"SNDVOL", "291"}}));
  Config::semufeatures = rt::Value::MakeRecord({{"ENABLED", "SEPROOMS,LONGRULE"}});
  LogIn();

  const MyData& me = Sys::mydata;
  EXPECT_EQ(me.id, 77);
  EXPECT_EQ(me.name, "Moi");
  EXPECT_EQ(me.gold, 3000) << "gold is read from GOLD";
  EXPECT_EQ(me.xppoints, 3500);
  // No level is configured. 3500 points lie exactly on the lower bound of level 12, which runs
  // from 3500 to 6500, so a lower bound belongs to its own level.
  EXPECT_EQ(me.xplevel, 12);
  EXPECT_EQ(me.xpactmin, 3500) << "the level's bounds follow the level";
  EXPECT_EQ(me.xptonextlevel, 6500);
  EXPECT_EQ(me.energy, 100);
  EXPECT_EQ(me.energymax, 75);
  EXPECT_EQ(me.sndvol, 291);
  EXPECT_EQ(me.country, "us");
  EXPECT_EQ(me.flags, 32768u);
  ASSERT_EQ(me.freehelps.size(), 13u);
  // The client's list is shifted by one against the player record: freehelps[0] and freehelps[3]
  // of RuzaPlayer, 5 and 6 by default, arrive here at 1 and 4.
  EXPECT_EQ(me.freehelps[1], "5");
  EXPECT_EQ(me.freehelps[4], "6");
  EXPECT_EQ(me.activemissions, 255);
  EXPECT_EQ(me.shieldmission, 0u) << "SMSR 0,0 reads as no area";
  ASSERT_EQ(me.helpforges.size(), 8u);
  EXPECT_EQ(me.helpforges[1].level, 2);
  EXPECT_EQ(me.helpforges[1].remainingtime, 32500);
  EXPECT_EQ(me.helpforges[2].upgradeprice, 20000);
  EXPECT_EQ(me.taxtotal, 4500);
  EXPECT_EQ(me.lastplaces, (std::vector<int>{3, 2, 1, 1, 2, 3}));

  ASSERT_EQ(Sys::gameparams.helpprices.size(), 13u);
  EXPECT_EQ(Sys::gameparams.helpprices[8], "20000");
  EXPECT_EQ(Sys::gameparams.marketdata.size(), 12u);
  EXPECT_EQ(Sys::gameparams.energycost, 15);
  ASSERT_EQ(Sys::questioncats.size(), 10u);
  EXPECT_EQ(Sys::questioncats[2].id, 3);
  EXPECT_EQ(Sys::questioncats[2].name, "Géographie");
  EXPECT_TRUE(Sys::CheckFeature("SEPROOMS"));
  // Feature names are compared whole. ROOMS is part of SEPROOMS but does not count as enabled.
  EXPECT_FALSE(Sys::CheckFeature("ROOMS"));
  EXPECT_EQ(Sys::screen, "VILLAGE");
}

TEST_F(EmulatorPlugTest, ConfiguredTextsAreEscapedAndComeBackUnchanged) {
  const std::string name = "Zoé \"<la> & 'reine'";
  Config::semuparams.Set("IAM", name);
  // The unescaped name serves as IAM, as the key and as NAME, since the record is found by that
  // exact text. A missing or doubled escape on the way to the client would change the parsed
  // result.
  Config::semuplayers.insert_or_assign(name, rt::Value::MakeRecord({{"NAME", name}, {"CUSTOM", "a\"b<c>"}}));
  LogIn();
  EXPECT_EQ(Sys::mydata.name, name);
  EXPECT_EQ(Sys::mydata.customavatar, "a\"b<c>");
}

// The login's answer is prepared at 0 ms and replaced at 0 ms and again at 20 ms. Each replacement
// starts the delay anew, so one answer leaves at 20 + 50 = 70 ms. It must still hold the login's
// tags, because the client gets them from nowhere else.
TEST_F(EmulatorPlugTest, AReplacedAnswerCarriesOverThePlayerRecordAndTheQueuedTags) {
  Config::semuplayers.insert_or_assign("Bot", rt::Value::MakeRecord({{"NAME", "Bot"}, {"ID", "9"}}));
  Comm::Connect();
  // Within the first answer's 0.05 s, a room is entered: its answer replaces the first.
  EXPECT_EQ(Command("ENTERROOM", {{"ROOM", "2"}}).result, 0);
  loop.RunFor(20);
  EXPECT_EQ(Command("EXITROOM").result, 0);
  loop.RunFor(1000);
  ASSERT_EQ(listens.size(), 1u) << "only the last prepared answer goes out";
  // The tag queued by the room commands comes after those carried over from the login.
  EXPECT_EQ(listens[0].names, "L STATE GAMEPARAMS MYDATA QCATS FEATURES GAMEPARAMS SMALLUL");
  EXPECT_NE(listens[0].text.find(R"(<SMALLUL UL="9^Bot"/>)"), std::string::npos) << listens[0].text;
  EXPECT_EQ(Sys::mydata.gold, 3000) << "the player record reached the client";
  EXPECT_EQ(Sys::questioncats.size(), 10u);
  EXPECT_EQ(listens[0].at, 20 + Ruza::INSTANT_DELAY_MS) << "the replacing answer goes out 0.05 s after it";
}

TEST_F(EmulatorPlugTest, AListenOnAScreenItDoesNotKnowWaitsForTheNextCommandThatAnswers) {
  LogIn();
  Command("CHANGEWAITHALL", {{"WH", "TOURNAMENT"}});
  const Delivered& once = NextListen();
  EXPECT_EQ(once.names, "L STATE");
  EXPECT_NE(once.text.find(R"(SCR="TOURNAMENT")"), std::string::npos);
  // The count is taken after the single answer that reports the new screen, so that answer does
  // not disturb the comparison 10 s later.
  const size_t seen = listens.size();
  loop.RunFor(10000);
  EXPECT_EQ(listens.size(), seen) << "later listens are not answered";
  EXPECT_TRUE(Comm::listening) << "the listen stays pending";
}

TEST_F(EmulatorPlugTest, ARequestWithoutABodyGetsTheErrorAnswer) {
  LogIn();
  // The header is well-formed XML with no command after it. That is enough for an error answer,
  // which stops the link, unlike text that does not parse.
  Ruza::ProcessMessage("<C CID=\"x\" MN=\"5\" />\r\n", "C");
  EXPECT_EQ(Comm::connstate, LinkSession::STATE_STOPPED);
  EXPECT_EQ(lost.size(), 1u) << "the connection-lost window shows";
}

TEST_F(EmulatorPlugTest, ARequestThatIsNoXmlIsNotAnswered) {
  LogIn();
  const size_t seen = listens.size();
  // The second element breaks off after its opening sign, so the whole text fails to parse. It is
  // dropped without any change of state: the pending listen stays pending and no window opens.
  Ruza::ProcessMessage("<C MN=\"1\"><", "C");
  EXPECT_TRUE(lost.empty());
  EXPECT_EQ(Comm::connstate, LinkSession::STATE_LISTENING);
  EXPECT_EQ(listens.size(), seen);
}

TEST_F(EmulatorPlugTest, TheKeepAliveRestsAndNothingGoesToTheNetwork) {
  LogIn();
  loop.RunFor(10000);
  // The requests of the whole login and of 10 s of idling are looked through, so a single
  // keep-alive on channel H would fail the test.
  for (const Request& request : requests) EXPECT_NE(request.channel, "H") << request.text;
  EXPECT_FALSE(Comm::ConnCheckRunning());
  EXPECT_TRUE(lost.empty());
}

TEST_F(EmulatorPlugTest, AScreenThatListensAreNotAnsweredOnLosesNoConnection) {
  Comm::Connect();
  // Both waits also ask for Comm::listening, so the answers are counted while a listen is pending
  // and the one for the screen change has already arrived.
  ASSERT_TRUE(Wait([&] { return !listens.empty() && Comm::listening; }));
  // The tournament screen's listens are not answered by the emulator.
  Comm::SendCommand("CHANGEWAITHALL", {{"WH", "TOURNAMENT"}});
  ASSERT_TRUE(Wait([&] { return Sys::screen == "TOURNAMENT" && Comm::listening; }));
  const size_t answered = listens.size();
  loop.RunFor(20000);
  EXPECT_EQ(listens.size(), answered) << "no answer on that screen";
  EXPECT_TRUE(Comm::listening);
  EXPECT_FALSE(Comm::ConnBreakRunning());
  EXPECT_TRUE(lost.empty()) << "the answered login leaves nothing for the connection check to wait for";
}

TEST_F(EmulatorPlugTest, WithTheSwitchOffTheLinkUsesTheNetwork) {
  // The whole record is replaced, so no other parameter of the fixture remains. The word "true"
  // does not turn the switch on; the start tests use "1" for that.
  Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "true"}});
  EXPECT_FALSE(Ruza::Enabled());
  EXPECT_FALSE(EmulatorApi::Running());
  Comm::Connect();
  EXPECT_TRUE(requests.empty()) << "nothing was handed to the emulator";
}

}  // namespace
}  // namespace syscode
