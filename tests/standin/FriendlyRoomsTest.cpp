// The stand-in's friendly rooms: a room with a code place hears its code, a wrong code and a
// taken place are refused, the code's owner comes in and the room can start; a creator who
// leaves closes the room for its members; an invited regular confirms by itself.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PeopleFixture.h"
#include "standin/ChatRegulars.h"
#include "standin/FriendlyRooms.h"

namespace standin {
namespace {

// Builds the rooms around lambdas that keep what they send out: posted_ holds each chat line as
// "channel:text", and started_ and starts_ hold the match starts.
class FriendlyRoomsTest : public PeopleFixture {
 protected:
  void SetUp() override {
    PeopleFixture::SetUp();
    rooms_ = std::make_unique<FriendlyRooms>(
        *store_, clock_, scheduler_, [this](int64_t uid, std::string e) { Tell(uid, e); },
        [this](int64_t uid) { return SessionOf(uid); },
        [this](const std::string& channel, int64_t, const std::string&, const std::string& text,
               const std::vector<int64_t>&) { posted_.push_back(channel + ":" + text); },
        [] { return std::vector<int64_t>(); },
        [this] {
          // The list is built from sessions_ at each call, so players who join after SetUp are in
          // it too.
          std::vector<int64_t> all;
          for (const GameSession& s : sessions_) all.push_back(s.uid);
          return all;
        },
        [](const std::string&) {}, 3);
    rooms_->AddCommands(commands_);
    rooms_->OnMatchStart([this](const std::vector<GameSession*>& people, const GameRoom& room) {
      // starts_ counts matches while started_ is keyed by player, so one match of two people gives
      // 1 and 2. The room is stored by value and can be read after the match has taken it away.
      ++starts_;
      for (GameSession* s : people) started_[s->uid] = room;
    });
  }
  GameSession& Join(const std::string& name) { return PeopleFixture::Join(name, LEVEL); }
  // Decorate changes the string in place, so the result is the WAIT element plus whatever the
  // rooms add for this player.
  std::string Active(const GameSession& s) {
    std::string elements = "<STATE SCR=\"WAIT\" />";
    rooms_->Decorate(s.uid, elements);
    return elements;
  }

  static constexpr int LEVEL = 25;
  std::unique_ptr<FriendlyRooms> rooms_;
  std::vector<std::string> posted_;
  std::map<int64_t, GameRoom> started_;
  int starts_ = 0;
};

TEST_F(FriendlyRoomsTest, TheCodeLetsItsOwnerInOnceAndTheFullRoomStartsOnItsRules) {
  GameSession& anne = Join("Anne");
  GameSession& bruno = Join("Bruno");
  GameSession& carl = Join("Carl");
  // Fixes the code of the next room, so that the test knows what Bruno has to type.
  ASSERT_TRUE(rooms_->SetNextCode("4821"));
  // Of the two places asked for, one waits for the code and the other need not be filled: the room
  // is ready once Bruno is in. RULES and QCATS come back below as MatchRules::Long and the
  // subjects 3 and 8.
  EXPECT_EQ(Run(anne, "ADDSEPROOM",
                {{"OPP1", "-2"}, {"OPP2", "-1"}, {"RULES", "1"}, {"QCATS", "3,8"}, {"CHATMSG", "Anne a lancé"}}),
            RESULT_OK);
  EXPECT_EQ(posted_, std::vector<std::string>{"0:Anne a lancé"}) << "the announcement goes to the main room";
  const std::string active = Active(anne);
  EXPECT_NE(active.find("<ACTIVESEPROOM "), std::string::npos);
  EXPECT_NE(active.find("CODE=\"4821\""), std::string::npos);
  EXPECT_EQ(active.find("STARTDELAY"), std::string::npos) << "an empty code place keeps the room from starting";
  EXPECT_EQ(Active(bruno).find("ACTIVESEPROOM"), std::string::npos);

  // The wrong code comes first to show that a failed try does not use up the place.
  EXPECT_NE(Run(bruno, "ENTERSEPROOM", {{"CODE", "1234"}}), RESULT_OK);
  EXPECT_EQ(Run(bruno, "ENTERSEPROOM", {{"CODE", "4821"}}), RESULT_OK);
  EXPECT_NE(Run(carl, "ENTERSEPROOM", {{"CODE", "4821"}}), RESULT_OK) << "the code place is taken";
  EXPECT_NE(Active(anne).find("STARTDELAY"), std::string::npos);

  // Bruno asks when the room is already able to start, so the refusal can only come from who is
  // asking.
  EXPECT_NE(Run(bruno, "STARTSEPROOM"), RESULT_OK) << "only the creator starts";
  EXPECT_EQ(Run(anne, "STARTSEPROOM"), RESULT_OK);
  ASSERT_EQ(started_.size(), 2u);
  EXPECT_EQ(starts_, 1) << "the room's players are seated in one match";
  const GameRoom& room = started_.at(bruno.uid);
  EXPECT_TRUE(room.friendly);
  EXPECT_EQ(room.rules, MatchRules::Long);
  EXPECT_EQ(room.subjects, (std::vector<int>{3, 8}));
  EXPECT_EQ(Active(anne).find("ACTIVESEPROOM"), std::string::npos) << "a started room is nobody's any more";
}

TEST_F(FriendlyRoomsTest, ACreatorWhoLeavesClosesTheRoomAndAnInvitedRegularConfirms) {
  GameSession& anne = Join("Anne");
  GameSession& bruno = Join("Bruno");
  const ChatRegular& regular = CHAT_REGULARS[0];
  ASSERT_EQ(Run(anne, "ADDSEPROOM", {{"OPP1", std::to_string(regular.id)}, {"OPP2", "0"}}), RESULT_OK);
  // The number after the regular's id is 4 while the invitation is open and turns to 1 once the
  // scheduler has passed REGULAR_DELAY_MS.
  EXPECT_NE(Active(anne).find("P2=\"" + std::to_string(regular.id) + ",4\""), std::string::npos);
  scheduler_.Advance(FriendlyRooms::REGULAR_DELAY_MS);
  EXPECT_NE(Active(anne).find("P2=\"" + std::to_string(regular.id) + ",1\""), std::string::npos);
  EXPECT_NE(Active(bruno).find("<SEPROOM "), std::string::npos) << "a room with a free place is listed in the hall";
  // OPP2 "0" left this place free, so Bruno enters by the room's number and needs no code.
  EXPECT_EQ(Run(bruno, "ENTERSEPROOM", {{"ROOM", "5001"}}), RESULT_OK);
  EXPECT_NE(Active(bruno).find("<ACTIVESEPROOM "), std::string::npos);
  EXPECT_EQ(Run(anne, "EXITROOM"), RESULT_OK);
  EXPECT_EQ(Active(bruno).find("ACTIVESEPROOM"), std::string::npos);
  EXPECT_NE(news_[bruno.uid].find("<STATE "), std::string::npos) << "the member hears that the room has gone";
}

}  // namespace
}  // namespace standin
