// The stand-in's chat: a main-room line goes back to everybody in the lobby and only there, the
// main room's level lock, ban and flood refusal, the history and user lists of a newcomer, and a
// private room opened with a regular, who greets it, until the player leaves it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "standin/ChatRegulars.h"
#include "standin/ChatService.h"

namespace standin {
namespace {

// The hall moves players between screens and the chat carries their lines. Both register in the
// one command table and send through Tell, so a test drives them with Run and reads the result
// with Take.
class ChatServiceTest : public PeopleFixture {
 protected:
  void SetUp() override {
    PeopleFixture::SetUp();
    hall_ = std::make_unique<WaitHall>(
        *store_, clock_, scheduler_, [this](int64_t uid, std::string e) { Tell(uid, e); },
        [this](const std::string& cid) { return SessionAt(cid); }, [](const std::string&) {});
    hall_->AddCommands(commands_);
    chat_ = std::make_unique<ChatService>(
        *store_, clock_, scheduler_, [this](int64_t uid, std::string e) { Tell(uid, e); },
        [this](int64_t uid) -> const GameSession* { return SessionOf(uid); }, [](const std::string&) {}, 7);
    chat_->AddCommands(commands_);
  }

  // Hides the base's Join and puts each player in the village, so nobody is in the lobby until a
  // test sends CHANGEWAITHALL. The flags replace the stored record's whole field, and the default
  // of 0 clears it.
  GameSession& Join(const std::string& name, int level, uint32_t flags = 0) {
    GameSession& s = PeopleFixture::Join(name, level, WaitHall::VILLAGE);
    store_->Edit(s.uid)->record.flags = flags;
    return s;
  }

  // The chat is declared after the hall and so destroyed before it, and both go before the base's
  // store and scheduler, to which they were given access.
  std::unique_ptr<WaitHall> hall_;
  std::unique_ptr<ChatService> chat_;
};

TEST_F(ChatServiceTest, AMainRoomLineGoesBackToEverybodyInTheLobbyOnceEscaped) {
  GameSession& anne = Join("Anne", 25);
  GameSession& bruno = Join("Bruno", 19);
  GameSession& carl = Join("Carl", 30);
  EXPECT_EQ(Run(anne, "CHANGEWAITHALL", {{"WH", "LOBBY"}}), RESULT_OK);
  const std::string welcome = Take(anne);
  EXPECT_NE(welcome.find("<MCUL FULL=\""), std::string::npos);
  EXPECT_NE(welcome.find("Anne^25"), std::string::npos);
  // An empty IDS tells the newcomer that it is in no private room.
  EXPECT_NE(welcome.find("<PCHATS IDS=\"\""), std::string::npos);
  Run(bruno, "CHANGEWAITHALL", {{"WH", "LOBBY"}});
  // Those already in the lobby get only the change: a plus with id, name and level for an arrival,
  // and a minus with the id for a departure.
  EXPECT_NE(Take(anne).find("CH=\"+" + std::to_string(bruno.uid) + "^Bruno^19\""), std::string::npos);
  // Empties Bruno's own welcome, so that his next Take holds the chat line alone and can be
  // compared whole with Anne's.
  Take(bruno);

  // Markup characters come back as entities, while the control byte 0x01 is dropped.
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "a<b & \"c\"\x01"}}), RESULT_OK);
  const std::string line = Take(anne);
  EXPECT_NE(line.find("UID=\"" + std::to_string(anne.uid) + "\" NAME=\"Anne\""), std::string::npos);
  EXPECT_NE(line.find("MSG=\"a&lt;b &amp; &quot;c&quot;\""), std::string::npos) << line;
  // A main-room line has no PCH attribute; a private line names its room there.
  EXPECT_EQ(line.find("PCH="), std::string::npos);
  EXPECT_EQ(Take(bruno), line) << "the same line for every member, the sender included";
  EXPECT_TRUE(Take(carl).empty()) << "a player in the village hears nothing";

  // Each of the three refusals has one cause: Bruno is in the lobby but one level short, Carl has
  // the level but is in the village, and Anne meets both rules but has just spoken.
  EXPECT_EQ(Run(bruno, "CHATMSG", {{"MSG", "salut"}}), RESULT_NOT_NOW) << "below level 20";
  EXPECT_EQ(Run(carl, "CHATMSG", {{"MSG", "salut"}}), RESULT_NOT_NOW) << "not on the lobby screen";
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "encore"}}), RESULT_NOT_NOW) << "within three seconds";
  // Waiting exactly FLOOD_MS is enough, so the limit itself is already allowed.
  scheduler_.Advance(ChatService::FLOOD_MS);
  Take(anne);
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "encore"}}), RESULT_OK);

  Run(carl, "CHANGEWAITHALL", {{"WH", "LOBBY"}});
  const std::string history = Take(carl);
  EXPECT_NE(history.find("a&lt;b"), std::string::npos) << "a newcomer gets the room's last lines";
  Run(anne, "CHANGEWAITHALL", {{"WH", "VILLAGE"}});
  EXPECT_NE(Take(carl).find("CH=\"-" + std::to_string(anne.uid) + "\""), std::string::npos);
}

TEST_F(ChatServiceTest, ABannedPlayerIsRefusedInTheMainRoomOnly) {
  // Level 40 is well above the main room's limit, which leaves the ban flag as the only ground for
  // the refusal.
  GameSession& anne = Join("Anne", 40, ChatService::UF_CHATBANNED);
  Run(anne, "CHANGEWAITHALL", {{"WH", "LOBBY"}});
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "salut"}}), RESULT_NOT_NOW);
  const ChatRegular& regular = CHAT_REGULARS[0];
  // CHATID 0 asks for a new room. The first one opened gets the id 101, which the next line uses.
  EXPECT_EQ(Run(anne, "CHATADDUSER", {{"UID", std::to_string(regular.id)}, {"CHATID", "0"}}), RESULT_OK);
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "salut"}, {"PCH", "101"}}), RESULT_OK);
}

TEST_F(ChatServiceTest, APrivateRoomWithARegularIsGreetedAndAnsweredUntilThePlayerLeavesIt) {
  // Both players are below the main room's level 20, yet Anne's private line is accepted further
  // down: the level lock does not hold in private rooms.
  GameSession& anne = Join("Anne", 12);
  GameSession& bruno = Join("Bruno", 12);
  Run(anne, "CHANGEWAITHALL", {{"WH", "LOBBY"}});
  Run(bruno, "CHANGEWAITHALL", {{"WH", "LOBBY"}});
  Take(anne);
  const ChatRegular& regular = CHAT_REGULARS[0];
  EXPECT_EQ(Run(anne, "CHATADDUSER", {{"UID", std::to_string(regular.id)}, {"CHATID", "0"}}), RESULT_OK);
  const std::string rooms = Take(anne);
  EXPECT_NE(rooms.find("<PCHATS IDS=\"101\""), std::string::npos) << rooms;
  // The player who opened the room comes first in UIDS, then the one added.
  EXPECT_NE(rooms.find("UIDS=\"" + std::to_string(anne.uid) + "," + std::to_string(regular.id) + "\""),
            std::string::npos);
  // The greeting is a scheduled task, so it comes only when the virtual clock moves.
  scheduler_.Advance(3000);
  EXPECT_NE(Take(anne).find("PCH=\"101\""), std::string::npos) << "the regular greets the room";
  EXPECT_EQ(Run(bruno, "CHATMSG", {{"MSG", "coucou"}, {"PCH", "101"}}), RESULT_NOT_NOW) << "not a member";
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "une partie ?"}, {"PCH", "101"}}), RESULT_OK);
  EXPECT_NE(Take(anne).find("une partie ?"), std::string::npos);
  // No time has passed since Anne's line, so an answer from the regular could still be due when
  // the room closes. It must not arrive after that.
  EXPECT_EQ(Run(anne, "CHATCLOSE", {{"ID", "101"}}), RESULT_OK);
  EXPECT_NE(Take(anne).find("<PCHATS IDS=\"\""), std::string::npos);
  scheduler_.Advance(3000);
  EXPECT_EQ(Take(anne).find("PCH=\"101\""), std::string::npos) << "a room that has gone hears nothing more";
  EXPECT_EQ(Run(anne, "CHATMSG", {{"MSG", "encore"}, {"PCH", "101"}}), RESULT_NOT_NOW);
}

}  // namespace
}  // namespace standin
