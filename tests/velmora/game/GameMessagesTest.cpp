// The game module's handling of a message: the change of screen, the tag pass, the one command
// of a STATE and the limit on a message's elements.
#include "ConnectionWindows.h"
#include "GameFixture.h"
#include "syscode/diag/DBG.h"
#include "syscode/state/SysHost.h"
#include "syscode/windows/Aligner.h"

namespace velmora {
namespace {

using syscode::Sys;

// Hands hand-built XML messages and tag records to Game's static entry points and reads the
// outcome from two places: Game's own static fields and the call list that the recorder parts
// share. ProcessDataXML takes a whole message, while ProcessXMLTags and ProcessCommandTag are
// called alone to look at the tag pass and at a single command. The model is static, so a test
// starts from the fixture's reset, and between steps it clears `calls` or `commandprocessed` by
// hand.
class GameMessagesTest : public GameFixture {};

TEST_F(GameMessagesTest, TheFirstMessageChangesTheScreenAndAReturnDoesNot) {
  Sys::screen = "WAIT";
  Game::players[1].name = "Camille";
  Game::ProcessDataXML(Message(""));
  EXPECT_TRUE(Called("map.update")) << "the first message counts as a change of screen";
  EXPECT_TRUE(Called("standings.hide"));
  EXPECT_EQ(Game::players[1].name, "") << "and resets the model";
  EXPECT_TRUE(Called("hall.draw_screen"));

  calls.clear();
  // Set again because the first message emptied it; that it survives the next one shows that an
  // unchanged screen skips the reset.
  Game::players[1].name = "Camille";
  Game::ProcessDataXML(Message(""));
  EXPECT_FALSE(Called("map.update"));
  EXPECT_EQ(Game::players[1].name, "Camille");

  calls.clear();
  Sys::screen = "MAP_FR";
  Game::ProcessDataXML(Message(""));
  EXPECT_EQ(CallsOf("hall.hide").size(), 2u) << "once for the change, once for the drawing by screen";
  EXPECT_TRUE(Called("standings.show"));
  // The name set on WAIT is still there, so this change of screen, unlike the first message, does
  // not reset the model.
  EXPECT_EQ(Game::players[1].name, "Camille");
}

TEST_F(GameMessagesTest, OneCommandPerState) {
  Game::ProcessCommandTag("SELECT", Tag({{"CMD", "SELECT"}}));
  EXPECT_EQ(Game::clocktimeout, 10);
  Game::ProcessCommandTag("SELECT", Tag({{"CMD", "SELECT"}, {"TO", "5"}}));
  EXPECT_EQ(CallsOf("map.start_area_selection").size(), 1u);
  EXPECT_EQ(Game::clocktimeout, 10) << "a second command of the same STATE is ignored";

  // Clears by hand the flag that made the second SELECT ignored, so that the next command counts
  // as the first of a new STATE.
  Game::commandprocessed = false;
  Game::ProcessCommandTag("SPIN", Tag({{"CMD", "SPIN"}}));
  EXPECT_FALSE(Game::commandprocessed) << "an unknown command leaves the STATE's command to come";
  // No clearing is needed before this one, since SPIN left the flag unset; the fraction of 20.9 is
  // cut off, not rounded.
  Game::ProcessCommandTag("TIP", Tag({{"CMD", "TIP"}, {"TO", "20.9"}}));
  EXPECT_EQ(Game::clocktimeout, 20);
  EXPECT_TRUE(Called("chat.hide"));
  EXPECT_TRUE(Called("tip.start_input"));

  Game::commandprocessed = false;
  Game::ProcessCommandTag("ANSWER", Tag({{"CMD", "ANSWER"}, {"TO", ""}}));
  EXPECT_EQ(Game::clocktimeout, 0) << "an empty time is 0";
  EXPECT_TRUE(Called("mcq.start_input"));
}

TEST_F(GameMessagesTest, TheTagPassFillsTheModelAndDispatchesOnce) {
  Sys::screen = "MAP_FR";
  int dispatched = 0;
  // The handler writes to `dispatched` by reference, so the connection is declared after the
  // counter and is destroyed before it.
  const rt::ScopedConnection heard = syscode::SysHost::Current().global_events.Add(
      [&dispatched](const std::string& name) { dispatched += name == Game::EVENT_TAGS_PROCESSED; });
  // Held before the pass and absent from the message, so that finding it empty afterwards proves
  // the clearing.
  Game::tag_answerresult = Tag({{"GOOD", "1"}});
  ASSERT_TRUE(
      Game::ProcessXMLTags(Message("<STATE ST=\"4,1,4\" CP=\"1,2\" />"
                                   "<PLAYERS YOU=\"1,2,3\" P1=\"Moi\" />"
                                   "<QUESTION ALLOWMARK=\"1\" NONMARKABLE=\"0\" />"
                                   "<TIPINFO TIMEORDER=\"12\" /><RECONNECT />")));
  EXPECT_EQ(Game::state, 4);
  EXPECT_EQ(Game::iam, 1);
  EXPECT_FALSE(Game::Held(Game::tag_answerresult)) << "cleared by the STATE";
  EXPECT_TRUE(Game::Held(Game::tag_tipinfo));
  EXPECT_TRUE(Game::questionmarkable);
  EXPECT_FALSE(Game::questionverified);
  EXPECT_TRUE(Game::reconnect);
  EXPECT_EQ(dispatched, 1);
}

TEST_F(GameMessagesTest, AMessageOfMoreThanFiveHundredElementsStopsTheLinkInsteadOfStalling) {
  syscode::ConnectionWindows connection;
  connection.InstallConnectionWindows();
  const std::vector<std::string>& lost = connection.windows;
  std::vector<std::string> errors;
  syscode::DBG::Reset();
  std::string elements;
  // Counting from 1 makes 499 elements, which the header H brings to 500; the STATE added further
  // down is number 501.
  for (int i = 1; i < Game::MAX_MESSAGE_ELEMENTS; ++i) elements += "<X />";
  EXPECT_TRUE(Game::ProcessXMLTags(Message(elements))) << "500 elements, header included, are handled whole";
  EXPECT_TRUE(lost.empty());
  EXPECT_FALSE(Game::ProcessXMLTags(Message(elements + "<STATE ST=\"4,1,1\" />")));
  EXPECT_EQ(Game::state, 0) << "nothing after the limit is handled";
  EXPECT_EQ(lost.size(), 1u) << "the player sees that the server is lost";
  syscode::SysHost::Reset();
  syscode::DBG::Reset();
}

TEST_F(GameMessagesTest, AMatchMessageWithAStateHandsOverTheCommandWhenNothingIsQueued) {
  Sys::screen = "MAP_FR";
  Game::prevgamescreen = "MAP_FR";
  Sys::tag_cmd = Tag({{"CMD", "SELECT"}});
  Sys::wasstatetag = false;
  Game::ProcessDataXML(Message(""));
  EXPECT_FALSE(Called("map.start_area_selection")) << "no STATE: no command";
  Sys::wasstatetag = true;
  Game::state = 99;
  Game::ProcessDataXML(Message(""));
  EXPECT_FALSE(Called("map.start_area_selection")) << "the core's processor call is what hands it on";
  // The fixture's teardown does not restore this flag, so the test does it for those that follow.
  Sys::wasstatetag = false;
}

TEST_F(GameMessagesTest, TheBoxScaleFollowsTheStageWithinItsBounds) {
  // 800x480 gives 0.81, and 600x360, three quarters of it, gives 0.75 * 0.81 = 0.6075. 320x240
  // would come to 0.324 by its width and is held at 0.5. 1920x1080 would come to 2.25 * 0.81 =
  // 1.8225 by its height and is held at 0.81 times the base scale of 2, which is 1.62.
  struct Case {
    double width, height, basescale, boxscale;
  } cases[] = {{600, 360, 1, 0.6075}, {320, 240, 1, 0.5}, {1920, 1080, 2, 1.62}, {800, 480, 1, 0.81}};
  for (const Case& c : cases) {
    syscode::Aligner::stagewidth = c.width;
    syscode::Aligner::stageheight = c.height;
    syscode::Aligner::basescale = c.basescale;
    Game::AlignItems();
    EXPECT_NEAR(Game::boxscale, c.boxscale, 1e-9) << c.width << "x" << c.height;
  }
  syscode::Aligner::basescale = 1;
}

TEST_F(GameMessagesTest, AChangeOfTheMarginsAloneMovesOnlyTheShownQuestionWindow) {
  // The recorder notes an align only while this is set; left false, the map counts below would
  // stay at 0.
  map.laidout = true;
  tip.visible = true;
  syscode::Aligner::stagewidth = 1280;
  syscode::Aligner::stageheight = 720;
  // Forgets the last layout, so that the first call lays the map out whatever stage came before.
  Game::laidout = {};
  Game::AlignToStage();
  Game::AlignToStage();  // the bar came: same stage
  EXPECT_EQ(CallsOf("map.align").size(), 1u);
  EXPECT_EQ(CallsOf("tip.align").size(), 2u);
  syscode::Aligner::stagewidth = 1000;
  Game::AlignToStage();
  EXPECT_EQ(CallsOf("map.align").size(), 2u);
  EXPECT_EQ(CallsOf("tip.align").size(), 3u);
}

}  // namespace
}  // namespace velmora
