// The match chat: which lines reach the window and which become bubbles, what the player's
// texts and quick texts send, and the status bar by room, level and chat state; with pictures
// of the window, a bubble and the bar's frames.
#include <optional>
#include <vector>

#include "../../uibase/UiFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/friends/Friends.h"
#include "velmora/chat/ChatStatusBar.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {
namespace {

// Builds a match of three seats and feeds the chat from both ends: Line plays a message from the
// server, while Type, SendText and SendEmoticon play the player's own, whose commands gather in
// sent. An incoming line goes into chatbuf and, while the window is closed, also to a bubble on
// the screen or an emoticon on a score box. The chat finds the match through static state, so the
// constructor fills Game, Map, MatchParts and Standings::mc before IngameChat::Create, and the
// destructor calls IngameChat::Remove before it clears them.
class IngameChatTest : public uibase::UiFixture {
 protected:
  IngameChatTest() {
    // Make returns null for a symbol the library does not know, so the module is loaded first.
    // That is also why status is made here and not in a member initialiser.
    library.LoadFile(ModuleFile("velmora"));
    status = Make("velmora.chat_StatusBar");
    syscode::Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
    LoadTexts({"windows", "chat"});
    syscode::Sys::mydata.id = 7;
    syscode::Sys::mydata.xplevel = 20;
    syscode::Sys::mydata.chatban = false;
    syscode::Sys::mydata.uls = {"0", "0", "0", "1"};
    syscode::Sys::screen = "MAPFR";
    Game::players[1].id = 7;
    Game::players[1].name = "Camille";
    Game::players[2].id = 8;
    Game::players[2].name = "Yanis";
    Game::players[3].id = 9;
    Game::players[3].name = "Gaspard";
    // The player sits on seat 1, whose id is the 7 of mydata; seats 2 and 3 are the first and the
    // second opponent.
    Game::iam = 1;
    Game::myopp1 = 2;
    Game::myopp2 = 3;
    Game::roomtype = "C";
    Map::cleany = 60;
    Map::cleanheight = 400;
    // Joins the command and its attributes with a space, so the tests can compare whole strings.
    // The callback in the third parameter is not called.
    syscode::ChatHost::Current().send_command = [this](const std::string& c, const std::string& a,
                                                       const std::function<void(int)>&) {
      sent.push_back(c + " " + a);
    };
    screen->SetName("GAMESCREEN");
    syscode::Imitation::rootmc->AddChild(screen);
    MatchParts& parts = MatchParts::Current();
    // These are plain pointers to members of the fixture. The destructor's body resets MatchParts
    // while gamescreen and boxes still exist, so no pointer outlives them.
    parts.screen = &gamescreen;
    parts.standings = &boxes;
    standings->AddChild(status);
    status->SetName("STATUS");
    screen->AddChild(standings);
    Standings::mc = standings;
    IngameChat::Create();
  }
  ~IngameChatTest() override {
    IngameChat::Remove();
    MatchParts::Reset();
    Standings::mc = nullptr;
    syscode::ChatHost::Reset();
    syscode::Friends::Reset();
    Game::players = {};
    syscode::Sys::Reset();
  }

  static void Line(const char* from, const char* text) {
    IngameChat::tagproc_MESSAGE(rt::Value::MakeRecord({{"FROM", from}, {"MSG", text}}));
  }
  static size_t Lines() { return IngameChat::mc->chatbuf->allmsg.size(); }
  int Bubbles() const {
    int count = 0;
    // The comparison adds 1 for each direct child made from the bubble symbol, so the standings,
    // which lie on the same screen, do not count.
    for (const auto& child : screen->Children()) count += child->SymbolName() == "velmora.chat_ChatBubbleMov";
    return count;
  }
  void Type(const std::string& text) {
    // Goes through the input field and the send button's handler, so trimming, the length check
    // and escaping are all part of what is tested.
    syscode::Util::FieldOf(IngameChat::mc->ChildByName("INPUT"))->SetText(text);
    IngameChat::mc->OnSendClick();
  }

  std::shared_ptr<rt::Clip> screen = rt::Make<rt::Clip>();
  std::shared_ptr<rt::Clip> standings = rt::Make<rt::Clip>();
  std::shared_ptr<rt::Clip> status;
  std::vector<std::string> sent;
  // The one seat for which ShowEmotion returns true; for the others it returns false, and the chat
  // has to use a bubble instead.
  int builtavatar = 2;

  /// The game screen that the bubbles go onto.
  struct TestScreen final : ScreenPart {
    explicit TestScreen(IngameChatTest* test) : test_(test) {}
    rt::Container* Screen() override { return test_->screen.get(); }
    rt::DisplayObject* Part(const char*) override { return nullptr; }

   private:
    IngameChatTest* test_;
  } gamescreen{this};
  /// Score boxes 70 units apart down the left edge, whose avatar plays emoticons only on the
  /// built avatar's seat.
  struct TestBoxes final : StandingsPart {
    explicit TestBoxes(IngameChatTest* test) : test_(test) {}
    bool ShowEmotion(int seat, int) override { return seat == test_->builtavatar; }
    // Seat 1 is at y 80, seat 2 at 150 and seat 3 at 220.
    std::optional<rt::Point> BoxPosition(int seat) override { return rt::Point{10, 10.0 + seat * 70}; }
    void SetVisible(bool) override {}
    void SetCurrent(int, int) override {}
    void SqAddScoreChange(int, double) override {}
    void SqAddReorderBoxes() override {}

   private:
    IngameChatTest* test_;
  } boxes{this};
};

TEST_F(IngameChatTest, LinesReachTheWindowOrABubbleAndMutedOrForeignSeatsAreDropped) {
  ASSERT_TRUE(IngameChat::mc);
  EXPECT_FALSE(IngameChat::mc->Visible()) << "the window starts hidden";
  Line("2", "Salut !");
  EXPECT_EQ(Lines(), 1u);
  EXPECT_EQ(Bubbles(), 1) << "a line of a closed window shows as a bubble";
  Line("2", ":-D");
  EXPECT_EQ(Bubbles(), 1) << "an emoticon plays on an avatar the game built, without a bubble";
  Line("3", ":'(");
  EXPECT_EQ(Bubbles(), 2) << "on a picture avatar it shows as a bubble";
  EXPECT_EQ(Lines(), 3u);
  // Only the whole numbers 1 to 3 are seats: 0 and 4 lie outside, x is no number, and 1.5 is
  // between two seats.
  for (const char* bad : {"0", "4", "x", "1.5"}) Line(bad, "?");
  EXPECT_EQ(Lines(), 3u) << "a line from no seat of the match is dropped";
  // mute1 belongs to myopp1, who sits on seat 2. A muted line is dropped as it arrives and not
  // merely hidden, so it cannot come back later.
  IngameChat::mute1 = true;
  Line("2", "tu m'entends ?");
  EXPECT_EQ(Lines(), 3u);
  IngameChat::mute1 = false;
  EXPECT_EQ(Lines(), 3u) << "unmuting brings nothing back";
  // Blocking goes by player id and not by seat; 9 is the id of the player on seat 3.
  syscode::Friends::all.Push(rt::Value::MakeRecord({{"id", 9}, {"flag", syscode::Friends::FLAG_BLOCKED}}));
  Line("3", "bloqué");
  EXPECT_EQ(Lines(), 3u);

  IngameChat::Show();
  Run(100);
  Line("2", "fenêtre ouverte");
  EXPECT_EQ(Bubbles(), 2) << "no bubble while the window is open";
  Run(3000);
  EXPECT_EQ(Bubbles(), 0) << "bubbles fly into the status bar after two seconds and go";
}

TEST_F(IngameChatTest, TypedTextsAreCleanedOnceAndQuickTextsAreEscapedOnce) {
  // A text needs two characters after trimming. So a, & and é send nothing, though & grows to five
  // characters when escaped and é takes two bytes, and the blanks around the second é do not help
  // it. The shortest text that passes here is &&.
  Type("a");
  Type("&");  // one character: too short, however long its escaped form
  Type("é");  // one character of two bytes
  Type(" é ");
  Type("&&");
  Type("  salut <b>");
  IngameChat::SendText("Tom & <Jerry>");
  IngameChat::SendEmoticon(3);
  IngameChat::SendEmoticon(7);
  // Nine calls leave four entries, in the order they were sent: two from the six typed texts, one
  // from SendText and one from the two emoticon calls. An &amp;amp; in them would be the mark of a
  // second escape.
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "MESSAGE TO=\"0\" TEXT=\"&amp;&amp;\"", "MESSAGE TO=\"0\" TEXT=\"salut &lt;b&gt;\"",
                      "MESSAGE TO=\"0\" TEXT=\"Tom &amp; &lt;Jerry&gt;\"", "MESSAGE TO=\"0\" TEXT=\":&apos;(\""}));
}

TEST_F(IngameChatTest, ChatIsAllowedWithASeatWithoutBanOutsideMinitournamentsAndWithTheSwitchOn) {
  EXPECT_TRUE(IngameChat::IsChatEnabled());
  // This is the player's own seat. In room C its chat state decides, while the same value has no
  // effect once the room is F.
  Game::players[1].chatstate = MatchPlayer::CHAT_OFF;
  EXPECT_FALSE(IngameChat::IsChatEnabled());
  Game::roomtype = "F";
  EXPECT_TRUE(IngameChat::IsChatEnabled()) << "in friendly rooms the server's chat states do not count";
  Line("2", "ami");
  EXPECT_EQ(Lines(), 1u);
  // The switch works on incoming lines too: they are dropped and not only kept from view, so the
  // count stays at 1.
  IngameChat::disabled = true;
  Line("2", "ami");
  EXPECT_EQ(Lines(), 1u) << "the player's own switch in a friendly room";
  syscode::Sys::mydata.chatban = true;
  EXPECT_FALSE(IngameChat::IsChatEnabled());
}

TEST_F(IngameChatTest, TheStatusBarIsOfferedByRoomAndLevelAndTheSwitchTellsTheServerOutsideFriendlyRooms) {
  struct Case {
    const char* room;
    double level;
    double opponent;
    bool shown;
  };
  // In room C level 13 is too low and 14 is enough, while room F offers the bar at 13 already. The
  // last row has the level, but both opponents have the negative id −103, and the bar stays
  // hidden.
  for (const Case& c :
       {Case{"C", 13, 8, false}, Case{"F", 13, 8, true}, Case{"C", 14, 8, true}, Case{"C", 20, -103, false}}) {
    Game::roomtype = c.room;
    syscode::Sys::mydata.xplevel = c.level;
    Game::players[2].id = c.opponent;
    Game::players[3].id = c.opponent;
    ChatStatusBar::UpdateChatButtons();
    EXPECT_EQ(status->Visible(), c.shown) << c.room << " " << c.level << " " << c.opponent;
  }
  // Puts back the opponents that the last row replaced, as with −103 the bar would stay hidden for
  // the clicks below.
  Game::players[2].id = 8;
  Game::players[3].id = 9;
  Game::roomtype = "C";
  ChatStatusBar::UpdateChatButtons();
  EXPECT_EQ(status->CurrentFrame(), ChatStatusBar::HOME);
  ChatStatusBar::OnChatEnableClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"SETCHATSTATE ENABLED=\"0\""}));
  EXPECT_EQ(status->CurrentFrame(), ChatStatusBar::CHAT_OFF);
  // The same click switches back on: it sends 1, but the bar returns to its home frame only after
  // a delay, which the 500 ms cover.
  ChatStatusBar::OnChatEnableClick();
  Run(500);
  EXPECT_EQ(sent.back(), "SETCHATSTATE ENABLED=\"1\"");
  EXPECT_EQ(status->CurrentFrame(), ChatStatusBar::HOME) << "back home 0.4 s later";
  Game::roomtype = "F";
  ChatStatusBar::OnChatEnableClick();
  EXPECT_EQ(sent.size(), 2u) << "a friendly room's switch is the player's alone";
  EXPECT_TRUE(IngameChat::disabled);
}

TEST_F(IngameChatTest, TheBarShowsTheNewestLineAndTheQuickTextsOfThePhase) {
  Line("2", "Bonne chance !");
  Line("3", "À toi de jouer");
  ChatStatusBar::UpdateChatButtons();
  // Positions count from 0, so the newest of two lines is at 1.
  EXPECT_EQ(ChatStatusBar::current_pos, 1);
  EXPECT_EQ(syscode::Util::FieldOf(status->ChildByName("MESSAGES"))->Text(), "À toi de jouer");
  EXPECT_DOUBLE_EQ(status->ChildByName("BTNDOWN")->Alpha(), 0) << "no line after the newest";
  EXPECT_DOUBLE_EQ(status->ChildByName("BTNUP")->Alpha(), 1);
  Game::state = 3;
  syscode::Imitation::GotoFrame(*status, ChatStatusBar::QUICKTEXTS);
  // The state is turned into a word, here spreading for 3, and that word picks the quick texts.
  // The frame is shown first, because TXT1 is then filled on it.
  ChatStatusBar::UpdateChatButtons();
  EXPECT_EQ(ChatStatusBar::chatstate, "spreading");
  // A no-break space stands before the exclamation mark, so a text with an ordinary space would
  // not match.
  EXPECT_EQ(syscode::Util::FieldOf(status->ChildByName("TXT1"))->Text(), "Joli coup\u00a0!");
  Game::state = 11;
  ChatStatusBar::UpdateChatButtons();
  EXPECT_EQ(ChatStatusBar::chatstate, "spreading") << "a state without a word keeps the last one";
}

// Checks nothing itself: it takes the chat through its looks and leaves eight pictures in the
// screens folder, of the window, a bubble and the six frames of the bar.
TEST_F(IngameChatTest, PicturesOfTheWindowABubbleAndTheBar) {
  Line("2", "Salut tout le monde !");
  Line("1", "Bonne chance à tous !");
  Line("3", "Que le meilleur gagne, et attention à mes tours du sud");
  Line("2", ":-D");
  status->SetPosition(480, 420);
  ChatStatusBar::UpdateChatButtons();
  // Set once more after the update, so that the picture has the bar at 480, 420 wherever that call
  // may have put it.
  status->SetPosition(480, 420);
  IngameChat::OnGameTagsProcessed();
  IngameChat::Show();
  Run(200);
  SavePicture("chat-window");
  IngameChat::Hide();
  // The window is closed again, so this line makes a bubble, and 400 ms later it is still well
  // short of the two seconds after which it would fly off.
  Line("3", "Bien joué !");
  Run(400);
  SavePicture("chat-bubble");
  const char* frames[] = {"home", "compact", "emoticons", "quicktexts", "settings", "off"};
  // Frames count from 1 and the array from 0, hence f − 1: frame 1 is saved as chat-bar-home and
  // frame 6 as chat-bar-off.
  for (int f = 1; f <= 6; ++f) {
    syscode::Imitation::GotoFrame(*status, f);
    ChatStatusBar::UpdateChatButtons();
    status->SetPosition(480, 420);
    Run(100);
    SavePicture(std::string("chat-bar-") + frames[f - 1]);
  }
}

}  // namespace
}  // namespace velmora
