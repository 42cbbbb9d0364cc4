// The emulated lobby chat: the main room of a visit, the echo of the client's lines, private
// rooms and their numbers, and a second visit.
#include "EmulatorFixture.h"

#include "runtime/codec/XmlAttributes.h"

namespace syscode {
namespace {

// Starts each test inside the lobby. The player's name and record are configured before the login,
// since the emulator lists id 42 among the users of its rooms. The first lobby answer is kept in a
// member, because it is the one that fills the main room.
class EmulatorChatTest : public EmulatorFixture {
 protected:
  void SetUp() override {
    EmulatorFixture::SetUp();
    Config::semuparams.Set("IAM", "Moi");
    Config::semuplayers.insert_or_assign("Moi", rt::Value::MakeRecord({{"NAME", "Moi"}, {"ID", "42"}}));
    LogIn();
    Command("CHANGEWAITHALL", {{"WH", "LOBBY"}});
    lobby = NextListen();
  }
  static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  Delivered lobby;
};

TEST_F(EmulatorChatTest, TheFirstLobbyAnswerFillsTheMainRoom) {
  // The names are the answer's elements in order, so the two CHATMSG entries are the two opening
  // lines checked below.
  EXPECT_EQ(lobby.names, "L STATE CHATROOM CHATMSG CHATMSG WAITSTATE");
  EXPECT_TRUE(Holds(lobby.text, R"(<CHATROOM MSTATE="0" UIDS=")"));
  EXPECT_TRUE(Holds(lobby.text, R"(,1000000000000107,42"/>)")) << "eight users, the own one last: " << lobby.text;
  EXPECT_TRUE(Holds(lobby.text, R"(<CHATMSG MID="0" MT="1371483998" UID="-1" NAME="system" MSG="1|Dorian"/>)"));
  EXPECT_TRUE(Holds(lobby.text, R"(<CHATMSG MID="1" MT=")"));
  EXPECT_EQ(NextListen().names, "L STATE WAITSTATE") << "later answers write no main-room line again";
}

TEST_F(EmulatorChatTest, TheClientsLineComesBackUnchangedAtOnce) {
  // The text holds an accented letter, both kinds of quotes, angle brackets and an ampersand,
  // which need care inside an XML attribute. It is compared after parsing, so the way it was
  // escaped does not matter.
  const std::string line = "Tu as vu ça ? \"<b>\" & 'toi'";
  // Time is taken from the loop before sending, so the difference below is the emulator's own
  // delay.
  const int64_t sent = loop.NowMs();
  Command("CHATMSG", rt::XmlAttributes{{"MSG", line}});
  const Delivered& echo = NextListen();
  EXPECT_EQ(echo.at - sent, Ruza::INSTANT_DELAY_MS);
  pugi::xml_document doc;
  ASSERT_TRUE(CommMessage::Parse(echo.text, doc));
  const pugi::xml_node tag = CommMessage::Root(doc).child("CHATMSG");
  EXPECT_FALSE(tag.attribute("PCH")) << "a main-room line names no room";
  EXPECT_STREQ(tag.attribute("MID").value(), "3");
  EXPECT_STREQ(tag.attribute("UID").value(), "42");
  EXPECT_EQ(std::string(tag.attribute("MSG").value()), line);
}

TEST_F(EmulatorChatTest, PrivateRoomsAreNumberedOnceAndTheirLinesGoOutAtOnce) {
  // CHATID 0 asks for a new room. It gets number 2, with the invited user first and the own id 42
  // after it; later additions go to the end.
  Command("CHATADDUSER", {{"UID", "7"}, {"CHATID", "0"}});
  const Delivered& opened = NextListen();
  EXPECT_TRUE(Holds(opened.text, R"(<PCHATROOM ID="2" MSTATE="0" UIDS="7,42"/>)")) << opened.text;
  const Delivered& lines = NextListen();
  EXPECT_EQ(lines.at - opened.at, Ruza::INSTANT_DELAY_MS) << "a new private line goes out after 0.05 s";
  EXPECT_TRUE(Holds(lines.text, R"(<CHATMSG PCH="2" MID="0" )")) << lines.text;

  Command("CHATADDUSER", {{"UID", "8"}, {"CHATID", "2"}});
  EXPECT_TRUE(Holds(NextListen().text, R"(UIDS="7,42,8")"));
  Command("CHATREMOVEUSER", {{"UID", "7"}, {"CHATID", "2"}});
  EXPECT_TRUE(Holds(NextListen().text, R"(UIDS="42,8")"));
  Command("CHATCLOSE", {{"ID", "2"}});
  EXPECT_FALSE(Holds(NextListen().text, "PCHATROOM"));
  Command("CHATADDUSER", {{"UID", "9"}, {"CHATID", "0"}});
  EXPECT_TRUE(Holds(NextListen().text, R"(<PCHATROOM ID="3" )")) << "a closed room's number is not reused";

  // Room 2 was closed above, and -3 and 99 never existed. Each command still gets result 0, and
  // the answer after the loop shows room 3 with its two users unchanged.
  for (const char* room : {"2", "-3", "99"}) {
    EXPECT_EQ(Command("CHATADDUSER", {{"UID", "9"}, {"CHATID", room}}).result, 0)
        << "a room it does not hold changes nothing";
  }
  EXPECT_TRUE(Holds(NextListen().text, R"(<PCHATROOM ID="3" MSTATE="1" UIDS="9,42"/>)"));
}

TEST_F(EmulatorChatTest, ASecondVisitFillsTheMainRoomAgainWithoutRepeatingItsLines) {
  Command("CHANGEWAITHALL", {{"WH", "VILLAGE"}});
  // The answer for the village is taken off first, so that the next one belongs to the second
  // lobby visit.
  NextListen();
  Command("CHANGEWAITHALL", {{"WH", "LOBBY"}});
  const Delivered& again = NextListen();
  EXPECT_EQ(again.names, "L STATE CHATROOM WAITSTATE");
  // The first visit delivered two lines, and MSTATE has risen from 0 to 2. The room is described
  // again, but without CHATMSG elements.
  EXPECT_TRUE(Holds(again.text, R"(<CHATROOM MSTATE="2" )"));
}

}  // namespace
}  // namespace syscode
