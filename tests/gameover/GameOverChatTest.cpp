// The post-match chat: it takes the lines of the match's chat window, sends typed texts escaped
// once and held while the match holds messages, and drops lines of blocked senders.
#include "GameOverFixture.h"
#include "gameover/GameOverChat.h"
#include "syscode/api/InGameChatApi.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/friends/Friends.h"

namespace gameover {
namespace {

/// The match's chat window with two lines already said.
class FakeInGameChat : public syscode::InGameChatApi {
 public:
  // The default initializer of buffer has run before this body, so both lines land in the very
  // object that Buffer() hands out. FROM is a seat number as text, not a user id.
  FakeInGameChat() {
    buffer->AddChatMessage(rt::Value::MakeRecord({{"FROM", "2"}, {"MSG", "Bien joué !"}}));
    buffer->AddChatMessage(rt::Value::MakeRecord({{"FROM", "1"}, {"MSG", "Merci, revanche ?"}}));
  }
  std::shared_ptr<syscode::ChatMessageBuffer> Buffer() override { return buffer; }
  // Only notes the call. The lines have to outlive the removal, because the result's chat goes on
  // with the same buffer object.
  void Remove() override { removed = true; }
  void Hide() override {}
  std::shared_ptr<syscode::ChatMessageBuffer> buffer = std::make_shared<syscode::ChatMessageBuffer>();
  bool removed = false;
};

class GameOverChatTest : public GameOverFixture {
 protected:
  GameOverChatTest() { syscode::InGameChatApi::Provide(&ingame); }
  // Runs before the base destructor, so the chat seam no longer points at ingame when the fixture
  // closes the window. The friends list is static and would carry a blocked sender into the next
  // test.
  ~GameOverChatTest() override {
    syscode::InGameChatApi::Provide(nullptr);
    syscode::Friends::Reset();
  }
  void Type(const std::string& text) {
    syscode::Util::FieldOf(GameOverChat::mc->ChildByName("INPUT"))->SetText(text);
    GameOverChat::mc->OnSendClick();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const SentCommand& c : sent)
      if (c.command == "MESSAGE") texts.push_back(c.attributes);
    return texts;
  }
  FakeInGameChat ingame;
};

TEST_F(GameOverChatTest, TheChatPageContinuesTheMatchsLinesAndSendsEscapedTexts) {
  auto window = Open(Prop(MatchTag()));
  ASSERT_TRUE(GameOverChat::mc);
  EXPECT_TRUE(ingame.removed) << "the match's chat window is removed once its lines are taken";
  EXPECT_EQ(GameOverChat::mc->chatbuf, ingame.buffer);
  EXPECT_EQ(GameOverChat::mc->chatbuf->num, GameOverChat::ROWS);
  EXPECT_FALSE(GameOverChat::mc->chatbuf->click_enabled);

  Type("a");
  EXPECT_EQ(syscode::Util::FieldOf(GameOverChat::mc->ChildByName("INPUT"))->Text(), "a")
      << "a text too short stays in the input";
  // One typed character, but five once it is escaped as an entity, so a check made after escaping
  // would let it through.
  Type("&");
  EXPECT_TRUE(Messages().empty()) << "the typed length counts, not the length of its escaped form";
  Type("&&");
  Type("  <b>salut</b>");
  // Two typed characters are enough to send. The leading spaces of the second text are trimmed,
  // and each special character is escaped a single time.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"TO=\"0\" TEXT=\"&amp;&amp;\"", "TO=\"0\" TEXT=\"&lt;b&gt;salut&lt;/b&gt;\""}));

  match.hold = true;
  Type("attends");
  GameOverChat::mc->SendEmoticon(2);
  EXPECT_EQ(Messages().size(), 2u);
  GameOverChat::mc->SendBufferedMessages();
  EXPECT_EQ(Messages().size(), 2u) << "held while the match holds messages";
  match.hold = false;
  // The release sends both held messages in the order they were made: index 2 is the typed text,
  // the last one the emoticon.
  GameOverChat::mc->SendBufferedMessages();
  EXPECT_EQ(Messages().back(), "TO=\"0\" TEXT=\":-[\"");
  EXPECT_EQ(Messages()[2], "TO=\"0\" TEXT=\"attends\"");

  window->SetActivePage(8);
  Run(300);
  SavePicture("gameover-chat");
}

TEST_F(GameOverChatTest, LinesOfBlockedSendersAndLinesWhileChatIsOffAreNotAdded) {
  Open(Prop(MatchTag()));
  ASSERT_TRUE(GameOverChat::mc);
  const size_t lines = GameOverChat::mc->chatbuf->allmsg.size();
  GameOverChat::tagproc_MESSAGE(rt::Value::MakeRecord({{"FROM", "2"}, {"MSG", "gg"}}));
  EXPECT_EQ(GameOverChat::mc->chatbuf->allmsg.size(), lines + 1);
  // Seat 2 holds user id 8, so blocking that id must stop lines whose FROM is 2.
  syscode::Friends::all.Push(rt::Value::MakeRecord({{"id", 8}, {"flag", syscode::Friends::FLAG_BLOCKED}}));
  GameOverChat::tagproc_MESSAGE(rt::Value::MakeRecord({{"FROM", "2"}, {"MSG", "gg"}}));
  // There is no seat 5: FakeMatch::Seat gives null for it, and the line must be dropped.
  GameOverChat::tagproc_MESSAGE(rt::Value::MakeRecord({{"FROM", "5"}, {"MSG", "?"}}));
  // Seat 1 is the player's own, so it is the player's setting that drops the line from seat 3,
  // whose sender is not blocked.
  match.seats[0].chatstate = 8;
  GameOverChat::tagproc_MESSAGE(rt::Value::MakeRecord({{"FROM", "3"}, {"MSG", "off"}}));
  EXPECT_EQ(GameOverChat::mc->chatbuf->allmsg.size(), lines + 1);
}

}  // namespace
}  // namespace gameover
