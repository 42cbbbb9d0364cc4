// The stand-in's match as one player meets it: the opening with the named robots, the clocks,
// the refused picks, the boosters and what they cost, the chat, rating and reporting a
// question, leaving, coming back into a running match, the game over in the record, and a
// broken series saved.
#include <set>

#include "MatchFixture.h"
#include "standin/ChatRegulars.h"
#include "standin/MatchTags.h"
#include "standin/PlayerTags.h"
#include "standin/Robots.h"

namespace standin {
namespace {

// Adds two helpers to the match fixture: one that plays up to a given command, and one that makes
// the player rich and experienced enough for the boosters.
class StandinMatchTest : public MatchFixture {
 protected:
  /// Plays on with the robots and lets the player's own clock decide, until the player is
  /// asked `command`.
  bool UntilAsked(const std::string& command, int64_t limit_ms = 20 * 60 * 1000) {
    for (int64_t waited = 0; waited < limit_ms; waited += TICK_MS) {
      // Both sides must agree: the client has read the command, and the match still holds one open
      // for the seat. A command that is still open returns true at once, so a test that wants the
      // next one must answer the current one first.
      if (reader_.Command() == command && Match().seat(Own()).pending.command != rules::Command::NONE) return true;
      Ready();
      scheduler_.Advance(TICK_MS);
    }
    return false;
  }
  /// A player of level 15 with gold, so that every booster is unlocked.
  void Seasoned(int64_t gold = 30000) {
    Record().xp = 14000;
    Record().gold = gold;
  }
};

TEST_F(StandinMatchTest, AMatchOpensOnTheMapWithTwoNamedRobotsWithAvatars) {
  Begin(MatchRules::Long);
  EXPECT_EQ(session_.screen, "MAP_WD");
  ASSERT_FALSE(names_.empty());
  // The last entry of names_ lists the elements of the latest message, so the opening carries
  // these two and nothing else.
  EXPECT_EQ(names_.back(), (std::vector<std::string>{"STATE", "PLAYERS"}));
  EXPECT_EQ(reader_.state, 11);
  EXPECT_EQ(reader_.rules, 0);  // the long rules
  EXPECT_EQ(reader_.iam, Own());
  EXPECT_EQ(reader_.players[static_cast<size_t>(Own())].name, "Joueur");
  for (int seat = 1; seat <= 3; ++seat) {
    if (seat == Own()) continue;
    // The players are indexed by the seat number itself, 1 to 3.
    const ReadPlayer& robot = reader_.players[static_cast<size_t>(seat)];
    EXPECT_FALSE(robot.name.empty());
    EXPECT_GT(robot.id, 0) << "a robot with a negative id would be renamed by the client";
    EXPECT_EQ(robot.avatar.size(), 27u) << robot.avatar;
  }
  // These are the two seats besides the player's, in rising order: for seat 1 they are 2 and 3,
  // for seat 2 they are 1 and 3, for seat 3 they are 1 and 2.
  const int robot1 = Own() == 1 ? 2 : 1, robot2 = Own() == 3 ? 2 : 3;
  EXPECT_NE(reader_.players[static_cast<size_t>(robot1)].name, reader_.players[static_cast<size_t>(robot2)].name);

  Ready();  // the castles under the long rules: the first seat picks
  EXPECT_EQ(reader_.state, 1);
  EXPECT_TRUE(RunTo(2, 0)) << "the spreading rounds follow the castles";
}

TEST_F(StandinMatchTest, TheHallBeginsOneMatchAtTheStartAndSeedAskedForAndThenTheOpening) {
  const GameRoom& room = *WaitHall::Room(2);
  // Lists the owner of each area in map order, so two maps can be compared as plain vectors.
  auto owners = [this] {
    std::vector<int> seats;
    for (const rules::Area& area : Match().areas()) seats.push_back(area.owner);
    return seats;
  };
  matches_->SetNextStart({.state = 4, .round = 2, .seed = 77});
  matches_->Begin(session_, room);
  EXPECT_EQ(Match().state(), rules::MatchState::WAR);
  EXPECT_EQ(Match().round(), 2);
  const std::vector<int> first = owners();
  // Owner 0 marks an area nobody holds, so the count must be zero.
  EXPECT_EQ(std::count(first.begin(), first.end(), 0), 0) << "a war begins on a shared-out map";
  const std::string war_order = reader_.warorder;

  // The first Begin used up the start asked for, so it has to be set again before the second
  // match.
  matches_->SetNextStart({.state = 4, .round = 2, .seed = 77});
  matches_->Begin(session_, room);
  EXPECT_EQ(owners(), first) << "the same seed shares the map out alike";
  EXPECT_EQ(reader_.warorder, war_order);

  matches_->Begin(session_, room);
  EXPECT_EQ(reader_.state, 11) << "the start asked for serves one match only";
}

TEST_F(StandinMatchTest, ThePlayersClockRunsOutAndTheMatchGoesOn) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  EXPECT_EQ(reader_.CommandSeconds(), StandinMatch::TIP_SECONDS);
  const int own = Own();
  // This stops two ticks short of the full time, which is the tip's seconds plus the grace. The
  // next wait adds those two ticks, so the command must close within that narrow window and not
  // merely at some later moment.
  Wait(StandinMatch::TIP_SECONDS * 1000 + StandinMatch::GRACE_MS - 2 * TICK_MS);
  EXPECT_EQ(Match().seat(own).pending.command, rules::Command::TIP) << "not before its time";
  Wait(2 * TICK_MS);
  EXPECT_EQ(Match().seat(own).pending.command, rules::Command::NONE);
  // The flag tells a tip closed by the clock from one the player gave, since both leave no command
  // pending.
  EXPECT_TRUE(Match().seat(own).tip_missed);
  Ready();
  EXPECT_TRUE(reader_.Has("TIPRESULT") || reader_.Has("TIPINFO"));
}

TEST_F(StandinMatchTest, APickOutsideTheOfferedAreasIsRefusedAndTheCommandStays) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("SELECT"));
  // The offer is a bit mask in which area a has bit a - 1. The mask 5, for example, offers areas 1
  // and 3.
  const uint32_t offered = reader_.CommandAreas();
  int outside = 0, inside = 0;
  // Counting down from 20 lets the lowest number of each kind be written last. With the mask 5,
  // inside ends as 1 and outside as 2.
  for (int a = 20; a >= 1; --a) ((offered >> (a - 1)) & 1 ? inside : outside) = a;  // the lowest of each
  ASSERT_GT(inside, 0);
  // When all 20 areas are offered, outside stays 0 and there is no wrong pick to try.
  if (outside) {
    EXPECT_EQ(Run("SELECT", {{"AREA", std::to_string(outside)}}).result, RESULT_NOT_NOW);
    EXPECT_EQ(Match().seat(Own()).pending.command, rules::Command::SELECT);
  }
  // A number that names no area on offer is refused as not now, while text that is no number is a
  // bad request. Both come before the valid pick, because that one closes the command.
  EXPECT_EQ(Run("SELECT", {{"AREA", "99"}}).result, RESULT_NOT_NOW);
  EXPECT_EQ(Run("SELECT", {{"AREA", "x"}}).result, RESULT_BAD_REQUEST);
  EXPECT_EQ(Run("SELECT", {{"AREA", std::to_string(inside)}}).result, RESULT_OK);
  EXPECT_EQ(Match().seat(Own()).pending.command, rules::Command::NONE);
}

TEST_F(StandinMatchTest, BoostersArePaidFromStockThenGoldAndAreRefusedWhenShort) {
  // The amount is chosen for the whole test: 1500 pays the 900 of AVERAGE, and the 600 left over
  // do not reach the price of HALF.
  Seasoned(1500);
  Record().stock[3] = 1;  // one range booster
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  const rt::Value& q = syscode::Sys::tag_tipquestion;
  // Offer gives either one of the OFFER_ codes or, when the booster can be bought, its price in
  // gold.
  EXPECT_EQ(MatchReader::Offer(q, "RANGE"), OFFER_IN_STOCK);
  EXPECT_EQ(MatchReader::Offer(q, "AVERAGE"), 900);  // its price, which the gold reaches
  CommandAnswer answer = Run("HELP", {{"HELP", "RANGE"}});
  ASSERT_EQ(answer.result, RESULT_OK);
  // The range in the answer starts one below the right number: for a right answer of 40, the text
  // looked for is RESULT="39, with the comma.
  EXPECT_NE(answer.elements.find("RESULT=\"" + std::to_string(Match().tip_good() - 1) + ","), std::string::npos);
  // The booster in stock goes first, so the gold is still 1500 after this one.
  EXPECT_EQ(Record().stock[3], 0);
  EXPECT_EQ(Record().gold, 1500);
  EXPECT_EQ(Run("HELP", {{"HELP", "RANGE"}}).result, RESULT_NOT_NOW) << "once a match";
  EXPECT_EQ(Run("HELP", {{"HELP", "HALF"}}).result, RESULT_NOT_NOW) << "not a tip booster";
  EXPECT_EQ(Run("HELP", {{"HELP", "AVERAGE"}}).result, RESULT_OK);
  EXPECT_EQ(Record().gold, 600);
  // An unknown booster name is a bad request, unlike HALF above, which is known but does not
  // belong to a tip question.
  EXPECT_EQ(Run("HELP", {{"HELP", "LUCK"}}).result, RESULT_BAD_REQUEST);
  // The tip must be given here, otherwise UntilAsked below would return at once with the same
  // question still open.
  Run("TIP", {{"TIP", "12"}});

  ASSERT_TRUE(UntilAsked("TIP"));  // the next tip question shows both as used
  EXPECT_EQ(MatchReader::Offer(syscode::Sys::tag_tipquestion, "RANGE"), OFFER_USED);
  EXPECT_EQ(MatchReader::Offer(syscode::Sys::tag_tipquestion, "AVERAGE"), OFFER_USED);
  ASSERT_TRUE(UntilAsked("ANSWER"));
  EXPECT_EQ(MatchReader::Offer(syscode::Sys::tag_question, "HALF"), OFFER_NO_GOLD);
  // The refusal takes nothing: the gold is still 600 afterwards.
  EXPECT_EQ(Run("HELP", {{"HELP", "HALF"}}).result, RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(Record().gold, 600);
}

TEST_F(StandinMatchTest, AFortressGoesOnAnOwnAreaAndAChosenSubjectAsksItsQuestion) {
  Seasoned();
  Record().stock[6] = 1;  // one fortress
  // The robots are set to answer wrong before the match begins, and the match is started directly
  // in the war, state 4.
  matches_->SetRobotPlay(rules::RobotPolicy::Play::WRONG);
  Begin(MatchRules::Normal, {.state = 4});
  // The player's turn in the war: a fortress on an own area, then a pick again.
  ASSERT_TRUE(UntilAsked("SELECT"));
  int own = 0, target = 0;
  // Each hit overwrites the one before, so the last own area and the last area on offer are used.
  // Which ones they are does not matter, only that both exist.
  for (const rules::Area& a : Match().areas()) {
    if (a.owner == Own()) own = a.number;
    if (Match().seat(Own()).pending.available & rules::MatchMap::Bit(a.number)) target = a.number;
  }
  ASSERT_NE(own, 0);
  ASSERT_NE(target, 0);
  ASSERT_EQ(Run("SELECTMH", {{"AREA", std::to_string(own)}, {"TYPE", "3"}}).result, RESULT_OK);
  // Area numbers start at 1 and the vector at 0, hence own - 1.
  EXPECT_TRUE(Match().areas()[static_cast<size_t>(own - 1)].fortress);
  EXPECT_EQ(Record().stock[6], 0);
  // Placing the fortress does not spend the turn: SELECT is asked again, and the pick with a
  // subject follows.
  ASSERT_TRUE(UntilAsked("SELECT"));
  ASSERT_EQ(Run("SELECTMH", {{"AREA", std::to_string(target)}, {"TYPE", "2"}, {"CATID", "7"}}).result, RESULT_OK);
  ASSERT_TRUE(UntilAsked("ANSWER"));
  // The subject sent as CATID with the pick must return as the THEME of the question.
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_question["THEME"]), "7");
}

TEST_F(StandinMatchTest, ABeginnersBoostersAreLocked) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  // The player keeps the fixture's record here, without Seasoned. The lock shows in the offer, and
  // asking for the booster all the same is refused as not now.
  EXPECT_EQ(MatchReader::Offer(syscode::Sys::tag_tipquestion, "AVERAGE"), OFFER_LOCKED);
  EXPECT_EQ(Run("HELP", {{"HELP", "AVERAGE"}}).result, RESULT_NOT_NOW);
}

TEST_F(StandinMatchTest, ChatLinesComeBackEscapedAndTheChatSwitchShowsInTheState) {
  Begin(MatchRules::Normal);
  // The line holds outer spaces, quotes, angle brackets, an ampersand and a control character.
  // After the reader has taken it from the attribute, the markup characters are whole again, while
  // the outer spaces and the control character are gone.
  EXPECT_EQ(Run("MESSAGE", {{"TO", "0"}, {"TEXT", "  Bonjour \"<tous>\" & \x01merci  "}}).result, RESULT_OK);
  EXPECT_EQ(reader_.Attr("MESSAGE", "FROM"), std::to_string(Own()));
  EXPECT_EQ(reader_.Attr("MESSAGE", "MSG"), "Bonjour \"<tous>\" & merci");
  // A line of nothing but spaces has no text left and is refused, whereas one that is too long is
  // accepted and cut to MAX_CHAT_CHARS.
  EXPECT_EQ(Run("MESSAGE", {{"TEXT", "   "}}).result, RESULT_BAD_REQUEST);
  EXPECT_EQ(Run("MESSAGE", {{"TEXT", std::string(500, 'a')}}).result, RESULT_OK);
  EXPECT_EQ(reader_.Attr("MESSAGE", "MSG").size(), StandinMatch::MAX_CHAT_CHARS);

  EXPECT_EQ(Run("SETCHATSTATE", {{"ENABLED", "0"}}).result, RESULT_OK);
  // The switch is checked in the player data the client reads, so the match has to move on before
  // the new state can be seen there.
  Ready();
  EXPECT_EQ(reader_.players[static_cast<size_t>(Own())].chatstate & MatchTags::CHAT_OFF, MatchTags::CHAT_OFF);
  EXPECT_EQ(Run("SETCHATSTATE", {{"ENABLED", "1"}}).result, RESULT_OK);
  ASSERT_TRUE(RunTo(3, 1));
  EXPECT_EQ(reader_.players[static_cast<size_t>(Own())].chatstate, 0);
  EXPECT_EQ(Run("SETCHATSTATE", {{"ENABLED", "maybe"}}).result, RESULT_BAD_REQUEST);
}

TEST_F(StandinMatchTest, RobotsChatNowAndThen) {
  int robot_lines = 0;
  // The hook is set before Begin, so that lines sent from the very first message on are counted.
  on_message = [&] {
    if (reader_.Has("MESSAGE") && reader_.Attr("MESSAGE", "FROM") != std::to_string(Own())) ++robot_lines;
  };
  Begin(MatchRules::Normal);
  // The result is ignored on purpose of the count: the robots only need the length of a match in
  // which to speak.
  RunTo(16, 0, 90 * 60 * 1000);
  EXPECT_GT(robot_lines, 0);
}

TEST_F(StandinMatchTest, AQuestionIsRatedAndMarkedOnceAndTheMarkedOneComesBackForTheReport) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  // A rating of 3 is refused and 5 is taken. The refused one does not use up the single rating,
  // while after the accepted one even a valid 1 comes too late.
  EXPECT_EQ(Run("RATEQUESTION", {{"RATE", "3"}}).result, RESULT_BAD_REQUEST);
  EXPECT_EQ(Run("RATEQUESTION", {{"RATE", "5"}}).result, RESULT_OK);
  EXPECT_EQ(Run("RATEQUESTION", {{"RATE", "1"}}).result, RESULT_NOT_NOW);
  // The text is kept now, while the question is open, to be compared with the one the hall shows
  // after the match.
  const std::string asked = syscode::Util::StringVal(syscode::Sys::tag_tipquestion["QUESTION"]);
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_tipquestion["ALLOWMARK"]), "1");
  EXPECT_EQ(Run("WRONGQMARK").result, RESULT_OK);
  EXPECT_EQ(Run("WRONGQMARK").result, RESULT_NOT_NOW);

  EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);  // the match is left, its result shown
  EXPECT_EQ(reader_.screen, "LEFTGAME");
  EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);  // back in the hall, the report is asked for
  EXPECT_EQ(reader_.screen, "WAIT");
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_wrongq["QTXT"]), asked);
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_wrongq["TYPE"]), "2");
  EXPECT_FALSE(syscode::Util::StringVal(syscode::Sys::tag_wrongq["A1"]).empty());
  EXPECT_EQ(Run("WRQCONFIRM", {{"MISTAKES", "31"}, {"REASON", "1"}, {"COMMENT", "La date est fausse."}}).result,
            RESULT_OK);
  // The report is stored with the text of the marked question, which WRQCONFIRM does not send: the
  // match has kept it since the mark.
  ASSERT_EQ(matches_->Reports().size(), 1u);
  EXPECT_EQ(matches_->Reports()[0].question, asked);
  EXPECT_EQ(matches_->Reports()[0].comment, "La date est fausse.");
  // One mark allows one report, so nothing is waiting for a second.
  EXPECT_EQ(Run("WRQCONFIRM", {{"REASON", "0"}, {"MISTAKES", "0"}}).result, RESULT_NOT_NOW);
}

TEST_F(StandinMatchTest, LeavingShowsTheResultOfThatMomentStopsTheRobotsAndTheResultsCloseLeadsToTheHall) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  const int own = Own();
  const int64_t xp_before = Record().xp;
  const int64_t games_before = Record().gamecount;
  // Counting the messages before leaving shows that the result arrives as exactly one message, and
  // that none follow it later.
  const size_t heard = news_.size();
  EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);
  EXPECT_EQ(session_.screen, "LEFTGAME");
  ASSERT_EQ(news_.size(), heard + 1);
  EXPECT_EQ(reader_.screen, "LEFTGAME");
  ASSERT_TRUE(reader_.Has("GAMEOVER"));
  EXPECT_TRUE(reader_.Has("DIVISION"));
  const std::string placings = reader_.Attr("GAMEOVER", "PLACINGS");
  ASSERT_EQ(placings.size(), 3u);
  // The placings are three seat digits from first to last, so '0' + own is the digit of the
  // player's seat, such as '2' for seat 2.
  EXPECT_EQ(placings.back(), '0' + own) << "the player, without points, is last";
  const auto xp = syscode::Sys::Split(reader_.Attr("GAMEOVER", "XP"), ',');
  ASSERT_EQ(xp.size(), 4u);
  // The second of the four XP values is the gain, and it must equal what was added to the record.
  EXPECT_EQ(Record().xp, xp_before + std::stoll(xp[1])) << "the experience shown is the one counted";
  EXPECT_EQ(Record().gamecount, games_before + 1);
  EXPECT_EQ(matches_->MatchOf(session_.uid), nullptr);
  Wait(5 * 60 * 1000);
  EXPECT_EQ(news_.size(), heard + 1) << "no robot moves, no clock after leaving";
  // The match is gone for this player, so a late answer to the tip that was open is refused.
  EXPECT_EQ(Run("TIP", {{"TIP", "5"}}).result, RESULT_NOT_NOW);

  // The same command has a second meaning here: with no match left to leave, it closes the result
  // and opens the hall.
  EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);  // the result window's close
  EXPECT_EQ(session_.screen, WaitHall::WAIT);
  EXPECT_EQ(reader_.screen, "WAIT");
  EXPECT_EQ(Record().gamecount, games_before + 1) << "the match counts once";
}

// The result opens with the game over, before the match has played its last step; its close
// then leads to the hall at once, and the match counts once.
TEST_F(StandinMatchTest, TheResultsCloseLeadsToTheHallBeforeTheMatchsLastStep) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(RunTo(15, 0, 90 * 60 * 1000));
  ASSERT_TRUE(reader_.Has("GAMEOVER"));
  ASSERT_FALSE(Match().finished());
  // The match is already counted when the game over is shown, before the close, so the close must
  // not count it again.
  EXPECT_EQ(Record().gamecount, 1);
  EXPECT_EQ(Run("CLOSEGAME").result, RESULT_OK);
  EXPECT_EQ(session_.screen, WaitHall::WAIT);
  EXPECT_EQ(reader_.screen, "WAIT");
  EXPECT_EQ(matches_->MatchOf(session_.uid), nullptr);
  EXPECT_EQ(Record().gamecount, 1) << "the match counts once";
}

// A result closed for its video asks for the village, which plays it.
TEST_F(StandinMatchTest, TheResultsCloseForAVideoLeadsToTheVillage) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(RunTo(15, 0, 90 * 60 * 1000));
  // WH names the screen to go to, where a close without it leads to the hall.
  EXPECT_EQ(Run("CLOSEGAME", {{"WH", "VILLAGE"}}).result, RESULT_OK);
  EXPECT_EQ(session_.screen, WaitHall::VILLAGE);
  EXPECT_EQ(reader_.screen, "VILLAGE");
  EXPECT_FALSE(reader_.Has("GAMEROOM")) << "no hall in the village";
  EXPECT_EQ(matches_->MatchOf(session_.uid), nullptr);
}

TEST_F(StandinMatchTest, GoingToAnotherScreenLeavesTheMatch) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("TIP"));
  ASSERT_EQ(Run("CHANGEWAITHALL", {{"WH", "VILLAGE"}}).result, RESULT_OK);
  // The count is taken before the listen, so a message sent on leaving the match would fail the
  // test as much as a later one.
  const size_t heard = news_.size();
  matches_->Listened(session_, {{"READY", "1"}});
  EXPECT_EQ(matches_->MatchOf(session_.uid), nullptr);
  Wait(5 * 60 * 1000);
  EXPECT_EQ(news_.size(), heard) << "no match message reaches the village";
}

TEST_F(StandinMatchTest, LoggingInAgainComesBackIntoTheRunningMatchWithItsOpenQuestion) {
  Begin(MatchRules::Normal);
  ASSERT_TRUE(UntilAsked("ANSWER"));
  const std::string asked = syscode::Util::StringVal(syscode::Sys::tag_question["QUESTION"]);
  // The client's state is wiped first, so the question and command checked below can only come
  // from the messages sent at the login.
  syscode::Sys::ResetState();
  session_.screen = WaitHall::VILLAGE;  // what a new login would return to
  matches_->LoggedIn(session_);
  EXPECT_EQ(session_.screen, "MAP_WD");
  ASSERT_FALSE(names_.empty());
  // RECONNECT must be the first element of the message, ahead of the state and the open question.
  EXPECT_EQ(names_.back().front(), "RECONNECT");
  EXPECT_TRUE(LastHad("STATE") && LastHad("PLAYERS") && LastHad("CMD") && LastHad("QUESTION"));
  EXPECT_EQ(reader_.Command(), "ANSWER");
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_question["QUESTION"]), asked);
  EXPECT_LE(reader_.CommandSeconds(), StandinMatch::ANSWER_SECONDS);
  // The question is not only shown again but still open: the match takes the answer and runs on to
  // its end.
  EXPECT_EQ(Run("ANSWER", {{"ANSWER", "2"}}).result, RESULT_OK);
  EXPECT_TRUE(RunTo(16, 0, 90 * 60 * 1000));
}

TEST_F(StandinMatchTest, TheGameOverRaisesTheRecordsExperienceAndLevelForGood) {
  Record().xp = 900;  // level 9: the match brings 100, and level 10
  Begin(MatchRules::Normal);
  ASSERT_TRUE(RunTo(16, 0, 90 * 60 * 1000));
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_levelchange["TXTID"]), "CREATESEPROOM");
  EXPECT_EQ(Record().xp, 1000);
  EXPECT_EQ(Record().gamecount, 1);
  EXPECT_EQ(syscode::Sys::mydata.xplevel, 10);
  EXPECT_EQ(syscode::Sys::mydata.xppoints, 1000);
  EXPECT_EQ(syscode::Sys::mydata.xpactmin, 1000) << "the bounds of the new level";
  EXPECT_EQ(syscode::Sys::mydata.xptonextlevel, 1001);
  const rt::Value& division = syscode::Sys::tag_division;
  EXPECT_EQ(syscode::Util::StringVal(division["UP"]), "3");
  EXPECT_EQ(Record().last_places.size(), 1u);
  // The store is opened anew and the matches are made again, so the experience and the place are
  // read back from what was saved.
  OpenStore();  // a restart keeps it
  MakeMatches();
  EXPECT_EQ(Record().xp, 1000);
  EXPECT_EQ(Record().last_places.size(), 1u);
}

TEST_F(StandinMatchTest, AClanMemberEarnsTheClansLevelInPercentOnTopOfTheMatch) {
  // The callback gives the clan level of a player, 0 for one without a clan. It is set before the
  // match begins.
  matches_->OnClanLevel([this](int64_t uid) { return uid == session_.uid ? 7 : 0; });
  Record().xp = 20000;  // past the flat gain of the first levels
  Begin(MatchRules::Normal);
  ASSERT_TRUE(RunTo(15, 0, 90 * 60 * 1000));
  ASSERT_TRUE(reader_.Has("GAMEOVER"));
  int64_t earned = 0;
  // The second value of each part is the player's, and their sum is the gain before the clan
  // bonus.
  for (const char* part : {"XPPL", "XPPP", "XPOPP", "XPCW", "XPCW2"})
    earned += std::stoll(syscode::Sys::Split(reader_.Attr("GAMEOVER", part), ',').at(1));
  ASSERT_GT(earned, 0);
  const auto ally = syscode::Sys::Split(reader_.Attr("GAMEOVER", "ALLY"), ',');
  ASSERT_EQ(ally.size(), 3u);
  EXPECT_EQ(ally[1], "7");
  // Adding 50 before the division rounds to the nearest whole point: 250 earned at level 7 make
  // 1750 + 50, so 18 rather than 17.
  const int64_t bonus = (earned * 7 + 50) / 100;
  EXPECT_EQ(std::stoll(ally[2]), bonus);
  const auto xp = syscode::Sys::Split(reader_.Attr("GAMEOVER", "XP"), ',');
  EXPECT_EQ(std::stoll(xp.at(1)), earned + bonus) << "the bonus is part of the gain";
  EXPECT_EQ(Record().xp, 20000 + earned + bonus);
}

TEST_F(StandinMatchTest, APlayerOutsideAClanHasNoClanBonus) {
  Record().xp = 20000;
  Begin(MatchRules::Normal);
  ASSERT_TRUE(RunTo(15, 0, 90 * 60 * 1000));
  EXPECT_EQ(reader_.Attr("GAMEOVER", "ALLY"), "0,0,0");
}

TEST_F(StandinMatchTest, ABrokenSeriesIsOfferedAndSavedForGoldOrRefusedWhenShort) {
  // Prepared ends, until one in which the player, three first places in a row behind it, is beaten.
  for (uint64_t seed = 1; seed < 40 && !syscode::Sys::tag_brokenseries; ++seed) {
    // Series and gold are set again for each seed, since the match before may have changed both.
    // The 100 gold are also what makes the first rescue below too expensive.
    Record().series.wins = 3;
    Record().gold = 100;
    // The match starts at state 15, close to its end, so that many seeds can be tried quickly.
    Begin(MatchRules::Normal, {15, 1, true, seed});
    ASSERT_TRUE(RunTo(16, 0));
  }
  // The loop also ends when no seed up to 39 has brought a defeat, and this check tells the two
  // apart.
  ASSERT_TRUE(syscode::Sys::tag_brokenseries);
  EXPECT_EQ(syscode::Util::StringVal(syscode::Sys::tag_brokenseries["IAM"]), std::to_string(Own()));
  EXPECT_EQ(syscode::Sys::Split(syscode::Util::StringVal(syscode::Sys::tag_brokenseries["CALC"]), ',').size(), 8u);
  const std::string game = syscode::Util::StringVal(syscode::Sys::tag_brokenseries["GAMEID"]);
  EXPECT_EQ(Record().series.wins, 0);
  EXPECT_EQ(Record().series.prev_wins, 3);
  // A wrong game id is refused as not now although the gold is short too, so the id is looked at
  // before the price.
  EXPECT_EQ(Run("SERIESHELP", {{"CMD", "USE"}, {"GAMEID", "7"}}).result, RESULT_NOT_NOW);
  EXPECT_EQ(Run("SERIESHELP", {{"CMD", "USE"}, {"GAMEID", game}}).result, RESULT_NOT_ENOUGH_GOLD);
  // The refusal for lack of gold has not used up the offer, and the same game can be saved once
  // there is enough.
  Record().gold = 100000;
  const CommandAnswer saved = Run("SERIESHELP", {{"CMD", "USE"}, {"GAMEID", game}});
  EXPECT_EQ(saved.result, RESULT_OK);
  // The saved series does not return to 3 but goes to 4: the lost match counts as won.
  EXPECT_EQ(Record().series.wins, 4);
  EXPECT_EQ(Record().series.saver_level, 1);
  EXPECT_LT(Record().gold, 100000);
  EXPECT_EQ(Run("SERIESHELP", {{"CMD", "USE"}, {"GAMEID", game}}).result, RESULT_NOT_NOW) << "saved once";
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

// Two players of one friendly room in one match: each client is sent the same board from its
// own seat, the match waits for both to have shown a message, both results name the same
// places, and a player who leaves gives the seat to a robot while the other plays on.
class TogetherMatchTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    Player player;
    player.name = "Bruno";
    friend_.uid = store_->AddPlayer(player);
    friend_.cid = "c2";
    friend_.screen = WaitHall::WAIT;
    session_.screen = WaitHall::WAIT;
    // This is a match object of its own, beside the fixture's matches_, because its messages have
    // to be kept apart by player. Each goes to the list and the reader of its uid, which come into
    // being with the first message.
    together_ = std::make_unique<StandinMatch>(
        *store_, clock_, scheduler_, *bank_,
        [this](int64_t uid, const std::string& elements) {
          heard_[uid].push_back(elements);
          readers_[uid].Read(elements);
        },
        [](const std::string&) {}, SEED);
    // The commands are registered in a separate table, and Send looks them up there, so they reach
    // together_ and not the fixture's matches.
    together_->AddCommands(commands_together_);
    room_.id = FRIENDLY_ROOM;
    room_.friendly = true;
  }
  int Send(GameSession& s, const std::string& command, const Attributes& a = {}) {
    // The result of Find is used directly, so the command has to be one that AddCommands
    // registered.
    return (*commands_together_.Find(command))(s, a).result;
  }
  /// Both clients show what they were sent, the robots and the clocks act, until `done`.
  bool PlayUntil(const std::function<bool()>& done, std::vector<GameSession*> clients) {
    for (int64_t waited = 0; waited < 40 * 60 * 1000; waited += TICK_MS) {
      // The condition is tested before each step, so nothing is sent when it already holds, and
      // once more after the last tick.
      if (done()) return true;
      // Only the clients passed in report ready. A player who has left is simply not listed.
      for (GameSession* s : clients) Send(*s, "READY");
      scheduler_.Advance(TICK_MS);
    }
    return done();
  }
  bool Over(const GameSession& s) { return readers_[s.uid].Has("GAMEOVER"); }

  static constexpr int FRIENDLY_ROOM = 6001;
  GameSession friend_;
  GameRoom room_{};
  Commands commands_together_;
  std::unique_ptr<StandinMatch> together_;
  std::map<int64_t, std::vector<std::string>> heard_;
  std::map<int64_t, MatchReader> readers_;
};

TEST_F(TogetherMatchTest, BothPlayersSeeOneBoardWaitForEachOtherAndGetOneResult) {
  constexpr int64_t XP = 20000;
  // Both start with the same experience, so that any gain from this friendly match would show at
  // the end.
  for (GameSession* s : {&session_, &friend_}) store_->Edit(s->uid)->record.xp = XP;
  together_->Begin({&session_, &friend_}, room_, {});
  ASSERT_NE(together_->MatchOf(session_.uid), nullptr);
  EXPECT_EQ(together_->MatchOf(session_.uid), together_->MatchOf(friend_.uid));
  EXPECT_NE(together_->SeatOf(session_.uid), together_->SeatOf(friend_.uid));
  for (GameSession* s : {&session_, &friend_}) {
    const MatchReader& r = readers_[s->uid];
    // Both get the same players in the same seats, and only iam differs from one client to the
    // other.
    EXPECT_EQ(r.iam, together_->SeatOf(s->uid));
    EXPECT_EQ(r.players[static_cast<size_t>(together_->SeatOf(session_.uid))].name, "Joueur");
    EXPECT_EQ(r.players[static_cast<size_t>(together_->SeatOf(friend_.uid))].name, "Bruno");
    EXPECT_EQ(s->screen, r.screen);
  }

  // A single READY must bring the friend no message at all. Only the second one, from the friend,
  // moves the match on.
  const size_t before = heard_[friend_.uid].size();
  Send(session_, "READY");
  EXPECT_EQ(heard_[friend_.uid].size(), before) << "the match waits for the other client";
  Send(friend_, "READY");
  EXPECT_GT(heard_[friend_.uid].size(), before);
  EXPECT_EQ(readers_[session_.uid].state, readers_[friend_.uid].state);

  ASSERT_TRUE(PlayUntil([&] { return Over(session_) && Over(friend_); }, {&session_, &friend_}));
  const std::string placings = readers_[session_.uid].Attr("GAMEOVER", "PLACINGS");
  EXPECT_EQ(placings.size(), 3u);
  EXPECT_EQ(readers_[friend_.uid].Attr("GAMEOVER", "PLACINGS"), placings);
  EXPECT_EQ(readers_[friend_.uid].Attr("GAMEOVER", "ROOMID"), std::to_string(FRIENDLY_ROOM));
  for (GameSession* s : {&session_, &friend_}) {
    // The seat can still be asked for here, because neither player has closed the result yet.
    const char own = static_cast<char>('0' + together_->SeatOf(s->uid));
    EXPECT_NE(placings.find(own), std::string::npos);
    const PlayerRecord& record = store_->FindById(s->uid)->record;
    EXPECT_EQ(record.gamecount, 1) << "each record counts the match";
    // A friendly match does not count for the ranking.
    EXPECT_EQ(syscode::Sys::Split(readers_[s->uid].Attr("GAMEOVER", "XP"), ',').at(1), "0");
    EXPECT_EQ(record.xp, XP);
    EXPECT_TRUE(record.last_places.empty());
  }
}

TEST_F(TogetherMatchTest, ARegularOfTheRoomPlaysUnderItsOwnNameAndNoTwoSeatsShareOneName) {
  // Every robot's name taken by the friend, beside a regular of the tavern, the first two of whom
  // are robots of the roster too.
  for (size_t k = 0; k < ROBOTS.size(); ++k) {
    store_->Edit(friend_.uid)->record.xp = 0;
    store_->Edit(friend_.uid)->name = ROBOTS[k].name;
    // The regular is the one after the robot whose name the friend takes, and the modulo wraps
    // round, so the index stays valid however many robots there are.
    const ChatRegular& regular = CHAT_REGULARS[(k + 1) % CHAT_REGULARS.size()];
    room_.regulars = {regular.id};
    // The matches are not played out or closed in between: each pass begins a new one for the same
    // two players, with a seed of its own, 1 + k.
    together_->Begin({&session_, &friend_}, room_, {0, 1, false, 1 + k});
    const MatchReader& r = readers_[session_.uid];
    std::set<std::string> names;
    int regular_seat = 0;
    for (int seat = 1; seat <= rules::SEATS; ++seat) {
      names.insert(r.players[static_cast<size_t>(seat)].name);
      if (r.players[static_cast<size_t>(seat)].name == regular.name) regular_seat = seat;
    }
    // A set keeps equal names once, so three entries mean that no two seats share a name.
    EXPECT_EQ(names.size(), 3u) << "seed " << 1 + k << ", friend " << ROBOTS[k].name;
    EXPECT_NE(regular_seat, 0) << regular.name << " sits in the match";
    // A seat found by name could also be a player's, so the regular must sit in the one seat
    // neither player has.
    EXPECT_NE(regular_seat, together_->SeatOf(session_.uid));
    EXPECT_NE(regular_seat, together_->SeatOf(friend_.uid));
  }
}

TEST_F(TogetherMatchTest, APlayerWhoLeavesGivesTheSeatToARobotAndTheOtherPlaysOn) {
  together_->Begin({&session_, &friend_}, room_, {});
  ASSERT_TRUE(PlayUntil([&] { return readers_[session_.uid].state == 3; }, {&session_, &friend_}));
  // The friend leaves in the middle of the match, while the other player is still in it, so the
  // two must from now on be handled apart.
  EXPECT_EQ(Send(friend_, "CLOSEGAME"), RESULT_OK);
  EXPECT_EQ(friend_.screen, "LEFTGAME");
  EXPECT_TRUE(Over(friend_)) << "the leaver sees the result of that moment";
  EXPECT_EQ(together_->MatchOf(friend_.uid), nullptr);
  ASSERT_NE(together_->MatchOf(session_.uid), nullptr);
  EXPECT_FALSE(together_->MatchOf(session_.uid)->finished());
  // Only the remaining client reports ready, so the match must no longer wait for the one who
  // left.
  ASSERT_TRUE(PlayUntil([&] { return Over(session_); }, {&session_}));
  EXPECT_EQ(together_->MatchOf(session_.uid)->left_by(), 0) << "the robot played the seat to the end";
  // This is checked after the game over, which would be the moment to count the leaver a second
  // time.
  EXPECT_EQ(store_->FindById(friend_.uid)->record.gamecount, 1) << "the leaver's match counts once";
}

}  // namespace
}  // namespace standin
