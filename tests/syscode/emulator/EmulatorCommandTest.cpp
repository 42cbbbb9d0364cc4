// The emulator's commands: each is answered at once with result 0, and what it changes reaches
// the client through the answer or the next listen answer.
#include "EmulatorFixture.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"

namespace syscode {
namespace {

// Every test starts logged in. On the way out the user cache and its host hooks are reset before
// the base fixture is taken down, since a test may have routed them through the connection.
class EmulatorCommandTest : public EmulatorFixture {
 protected:
  void SetUp() override {
    EmulatorFixture::SetUp();
    LogIn();
  }
  void TearDown() override {
    ExtdataHost::Reset();
    Extdata::Reset();
    EmulatorFixture::TearDown();
  }
  bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(EmulatorCommandTest, ProgressionCommandsSendANewPlayerRecordWithTheNextAnswer) {
  struct Case {
    const char* command;
    rt::XmlAttributes attributes;
    std::function<void()> check;
  };
  // The cases run one after another in a single session, so their order counts: the tax raises the
  // gold from 3000 to 7500, and the forge case expects that same 7500 afterwards.
  const std::vector<Case> cases = {
      {"COLLECTTAX", {}, [] { EXPECT_EQ(Sys::mydata.gold, 7500); }},
      {"COLLECTHELP", {{"HELP", "SELANSW"}}, [] { EXPECT_EQ(Sys::mydata.freehelps[2], "4"); }},
      {"UPGRADEFORGE", {}, [] { EXPECT_EQ(Sys::mydata.gold, 7500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Answered answered = Command(c.command, c.attributes);
    EXPECT_EQ(answered.result, 0);
    EXPECT_EQ(answered.text.find("MYDATA"), std::string::npos) << "the record comes with the next listen answer";
    // An answer prepared before the command goes out first; the one after carries the record.
    EXPECT_EQ(ListenHolding("<MYDATA "), "L STATE GAMEPARAMS MYDATA");
    c.check();
  }
}

TEST_F(EmulatorCommandTest, AWorkshopPurchaseIsPaidAndRefusedWhenTheGoldIsShort) {
  ASSERT_EQ(Ruza::mydata->golds, 3000);
  const int before = Ruza::mydata->freehelps[0];
  // Boosters are numbered from 1 and stored from 0, so booster 1 raises freehelps[0].
  EXPECT_TRUE(Ruza::BuyHelps(1, 10, 2000, false));
  EXPECT_EQ(Ruza::mydata->golds, 1000);
  EXPECT_EQ(Ruza::mydata->freehelps[0], before + 10);
  // Cleared after the successful purchase, so that the last check can tell whether a refused one
  // asks for a new record.
  Ruza::sendmydata = false;
  struct Case {
    int booster;
    int64_t amount, price;
  };
  // The first case costs one more than the 1000 left. Boosters 0 and 13 are free, so only their
  // number can be the reason for the refusal, and the last case has a negative price.
  for (const Case& c : {Case{1, 10, 1001}, Case{0, 1, 0}, Case{13, 1, 0}, Case{1, 1, -5}}) {
    EXPECT_FALSE(Ruza::BuyHelps(c.booster, c.amount, c.price, false)) << c.booster << " " << c.price;
  }
  EXPECT_EQ(Ruza::mydata->golds, 1000) << "a refused purchase takes nothing";
  EXPECT_EQ(Ruza::mydata->freehelps[0], before + 10);
  EXPECT_FALSE(Ruza::sendmydata);
}

TEST_F(EmulatorCommandTest, NumbersOutsideTheirTablesChangeNothing) {
  EXPECT_EQ(Command("COLLECTHELP", {{"HELP", "NOSUCH"}}).result, 0);
  // ListenHolding gives an empty string when no listen answer with that text arrives, which here
  // is the expected outcome.
  EXPECT_EQ(ListenHolding("<MYDATA "), "") << "no new record";
  const Answered mission = Command("MISSION", {{"ID", "40"}, {"CMD", "CLOSE"}});
  EXPECT_EQ(mission.result, 0);
  EXPECT_EQ(mission.text.find("MISSION"), std::string::npos) << mission.text;
  // 255 has all eight mission bits set, so closing a mission outside the table has cleared none of
  // them.
  EXPECT_EQ(Ruza::activemissions, 255);
  EXPECT_EQ(Ruza::mydata->golds, 3000);
}

TEST_F(EmulatorCommandTest, AClosedMissionPaysAndAnswersWithThePlayerData) {
  const Answered answered = Command("MISSION", {{"ID", "3"}, {"CMD", "CLOSE"}});
  EXPECT_EQ(answered.result, 0);
  EXPECT_TRUE(Holds(answered.text, R"(<MISSION ID="3" TXTID="HELP_AIRBORNE" GOLDS="10000"/><GAMEPARAMS )"))
      << answered.text;
  // Mission 3 is the third bit, worth 4, so closing it turns 255 into 251. The reward is added to
  // the starting gold: 3000 + 10000 = 13000.
  EXPECT_EQ(Ruza::activemissions, 251);
  EXPECT_EQ(Sys::mydata.gold, 13000) << "the answer's record was read";
  EXPECT_EQ(Sys::mydata.activemissions, 251);
  Command("MISSION", {{"ID", "3"}, {"CMD", "SHOWN"}});
  EXPECT_EQ(Ruza::shownmissions, 255);
  const Answered other = Command("MISSION", {{"ID", "3"}, {"CMD", "OPEN"}});
  EXPECT_EQ(other.text.find("MYDATA"), std::string::npos) << "an unknown action changes nothing";
}

TEST_F(EmulatorCommandTest, SettingsTakeOnlyWhatTheyName) {
  // SMSR carries two hexadecimal numbers separated by a comma: ff is 255 and 1a is 26.
  Command("SETDATA", {{"SOLDIER", "4"}, {"SMSR", "ff,1a"}});
  // This second command names the volume alone, and the soldier set by the first one has to
  // survive it.
  const Answered answered = Command("SETDATA", {{"SNDVOL", "291"}});
  EXPECT_TRUE(Holds(answered.text, R"(SNDVOL="291")")) << answered.text;
  EXPECT_EQ(Sys::mydata.sndvol, 291);
  EXPECT_EQ(Sys::mydata.soldier, 4);
  EXPECT_EQ(Sys::mydata.shieldmission, 255u);
  EXPECT_EQ(Sys::mydata.shieldmission_rt, 0u) << "the record writes its second part as 0";
  EXPECT_EQ(Ruza::mydata->shieldmission_rt, 26);

  // Odd values do not make the command fail. Flags of -1 end as 32768, an empty country becomes
  // us, and a soldier that is no number replaces the earlier 4 with 1.
  Command(
      "SETDATA",
      {{"SEX", "0"}, {"FLAGS", "-1"}, {"COUNTRY", ""}, {"SOLDIER", "x"}, {"CUSTOMAVATAR", ""}, {"MYCATEGORY", "3"}});
  EXPECT_EQ(Ruza::mydata->sex, 0);
  EXPECT_EQ(Ruza::mydata->flags, 32768);
  EXPECT_EQ(Ruza::mydata->country, "us");
  EXPECT_EQ(Ruza::mydata->soldier, 1) << "a soldier that is no number counts as 1";
  EXPECT_EQ(Sys::mydata.mycategory, 3);
}

TEST_F(EmulatorCommandTest, UserRecordsComeFromTheConfiguredPlayers) {
  Config::semuplayers.insert_or_assign(
      "Ana", rt::Value::MakeRecord({{"NAME", "Ana"}, {"ID", "11"}, {"USECUSTOM", "2"}, {"CUSTOM", "c1"}}));
  Config::semuplayers.insert_or_assign("Léo",
                                       rt::Value::MakeRecord({{"NAME", "Léo & co"}, {"ID", "12"}, {"IMGURL", "u"}}));
  // Records come back in the order of the id list, not of the configuration, and the unknown 99 is
  // skipped. A missing USECUSTOM is written as 0, while CUSTOM and IMGURL appear only where they
  // are configured.
  const Answered answered = Command("GETEXTDATA", {{"IDLIST", "12,99,11"}});
  EXPECT_TRUE(Holds(answered.text, R"(<EXTDATA><USER ID="12" NAME="Léo &amp; co" USECUSTOM="0" IMGURL="u"/>)"
                                   R"(<USER ID="11" NAME="Ana" USECUSTOM="2" CUSTOM="c1"/></EXTDATA>)"))
      << answered.text;
  EXPECT_TRUE(Holds(Command("GETEXTDATA", {{"IDLIST", "99"}}).text, "<EXTDATA/>"));
}

TEST_F(EmulatorCommandTest, TheWaitingHallAndItsRooms) {
  Command("CHANGEWAITHALL", {{"WH", "GAME"}});
  // Entering the GAME hall lists its rooms and moves the client to the WAIT screen, with ROOMSEL 0
  // while no room is chosen.
  const Delivered& hall = NextListen();
  EXPECT_EQ(hall.names, "L STATE GAMEROOM GAMEROOM WAITSTATE");
  EXPECT_TRUE(Holds(hall.text, R"(<GAMEROOM ID="1" TITLE="DEFAULT" MAP="WD" TYPE="2" PLAYERS="0" INGAME="0"/>)"));
  EXPECT_TRUE(Holds(hall.text, R"(<WAITSTATE ROOMSEL="0"/>)"));
  EXPECT_EQ(Sys::screen, "WAIT");

  Command("ENTERROOM", {{"ROOM", "2"}});
  const Delivered& entered = NextListen();
  EXPECT_EQ(entered.names, "L STATE GAMEROOM GAMEROOM WAITSTATE SMALLUL");
  EXPECT_TRUE(Holds(entered.text, R"(<WAITSTATE ROOMSEL="2"/>)"));
  // Closing the game leaves the room but not the hall, so the selection goes back to 0.
  Command("CLOSEGAME");
  EXPECT_TRUE(Holds(NextListen().text, R"(<WAITSTATE ROOMSEL="0"/>)"));
}

TEST_F(EmulatorCommandTest, OtherCommandsAreAnsweredWithResultZeroAndChangeNothing) {
  for (const char* name : {"BUYENERGY", "SEENWINDOW", "BUYHELP", "RATEQUESTION", "NOSUCHTHING"}) {
    SCOPED_TRACE(name);
    const Answered answered = Command(name, {{"WINDOW", "x"}});
    EXPECT_EQ(answered.result, 0);
    // A data element in an answer would close with a slash directly before another tag, so the
    // lack of that sequence stands for an empty answer.
    EXPECT_EQ(answered.text.find("/><"), std::string::npos) << "no data: " << answered.text;
  }
  EXPECT_EQ(Ruza::mydata->golds, 3000);
}

TEST_F(EmulatorCommandTest, BoostersNeedAMatch) {
  // No match is running here, so the booster is answered with NONE and costs no gold.
  const Answered answered = Command("HELP", {{"HELP", "RANGE"}});
  EXPECT_TRUE(Holds(answered.text, R"(<HELP HELP="NONE" RESULT="0"/>)")) << answered.text;
  EXPECT_EQ(Ruza::mydata->golds, 3000);
}

TEST_F(EmulatorCommandTest, ASecondLoginTakesTheNextConnectionAndTheConfiguredRecord) {
  Command("COLLECTTAX");
  Comm::StopCommunication("test");
  // The recorded answers of the first login are dropped, so that listens[0] is the first answer of
  // the second one.
  listens.clear();
  LogIn();
  EXPECT_EQ(Comm::connid, "000100000003");
  EXPECT_EQ(listens[0].names, "L STATE GAMEPARAMS MYDATA QCATS FEATURES GAMEPARAMS");
  // The player's record is built again from the configuration at login, so the 7500 after the tax
  // falls back to 3000.
  EXPECT_EQ(Sys::mydata.gold, 3000) << "the tax of the previous login is gone";
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

TEST_F(EmulatorCommandTest, TheUserCacheTakesTheUserRecords) {
  Config::semuplayers.insert_or_assign(
      "Ana", rt::Value::MakeRecord({{"NAME", "Ana <3"}, {"ID", "11"}, {"USECUSTOM", "2"}, {"CUSTOM", "c1"}}));
  // Connects the user cache to the emulator, with the answer node turned into text on the way. The
  // done callback is captured by value because the answer arrives after this function has
  // returned.
  ExtdataHost::Current().send_command = [](const std::string& command, const rt::XmlAttributes& attributes,
                                           const ExtdataHost::CommandDone& done) {
    Comm::SendCommand(command, attributes,
                      [done](int result, const pugi::xml_node& answer) { done(result, MessageText(answer)); });
  };
  // The first request finds nothing and returns null, but the id is remembered, and
  // GetSheduledData then fetches it. The pointer is therefore asked for again once the answer is
  // in.
  EXPECT_EQ(Extdata::GetUserData(rt::Value("11")), nullptr);
  bool done = false;
  Extdata::GetSheduledData([&done] { done = true; });
  // The callback writes to a local variable by reference, so the test has to wait for it before
  // going on.
  ASSERT_TRUE(Wait([&] { return done; }));
  const ExtUser* ana = Extdata::GetUserData(rt::Value("11"));
  ASSERT_NE(ana, nullptr);
  // The name has to come through escaping and parsing unchanged, with its angle bracket. The
  // avatar is taken from the record's CUSTOM value.
  EXPECT_EQ(ana->name, "Ana <3");
  EXPECT_EQ(ana->avatar, "c1");
}

}  // namespace
}  // namespace syscode
